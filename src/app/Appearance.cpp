#include "Appearance.h"

#include "AppContext.h"
#include "Dialogs.h"
#include "InterfaceFont.h"
#include "SettingsStore.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QPalette>
#include <QToolTip>

namespace {

// Hints show names, titles and samples from the databases. The toolkit would render a hint that looks like
// markup as rich text and load the pictures it names, so every hint label is made plain-text before it gets
// its text: it is polished in its constructor, before the text is set, whichever widget, view or menu asked.
class PlainTextHints : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Polish)
            if (auto *label = qobject_cast<QLabel *>(watched); label && label->windowType() == Qt::ToolTip)
                label->setTextFormat(Qt::PlainText);
        return false;
    }
};

} // namespace

Appearance::Appearance(QObject *parent) : QObject(parent) {
    setObjectName(QStringLiteral("InterfaceDM"));
    DataModuleCreate();
}

void Appearance::DataModuleCreate() {
    const QPalette palette = QApplication::palette();
    systemPalette = palette;
    contentEvenText = palette.color(QPalette::WindowText);
    contentEvenBackground = palette.color(QPalette::Base);
    m_iconTheme = QIcon::themeName();
    // The application's hint style.
    QFont hintFont(QStringLiteral("Tahoma"), 8);
    SetFontAntialiased(hintFont);
    QToolTip::setFont(hintFont);
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(new PlainTextHints(this));
}

QStringList Appearance::LoadSkinNames(const QString &folder) {
    QString dir = folder;
    if (dir.isEmpty())
        dir = GlobalAppPath;
    if (dir.isEmpty())
        dir = QCoreApplication::applicationDirPath();
    const QString path = QDir(dir).filePath(skinFileName());
    if (!m_skins.load(path)) {
        Dialogs::plainMessage(m_skins.errorString());
        return {};
    }
    return m_skins.names();
}

bool Appearance::bcbInterfaceChange(int selectedIndex, const QString &name, QWidget *window) {
    return bcbInterfaceChange(selectedIndex, name, [window] { ApplyInterfaceFontToChildren(window); });
}

bool Appearance::bcbInterfaceChange(int selectedIndex, const QString &name, const std::function<void()> &applyFonts) {
    // An unknown name leaves the skin on screen as it was.
    const bool loaded = m_skins.apply(name);
    if (loaded)
        followIconTheme(name);
    GlobalActiveStyle = selectedIndex + 1;
    GlobalActiveName = name;
    // After the numbers: the label colours follow the new skin number.
    if (applyFonts)
        applyFonts();
    SettingsStore::WirteActiveStyle(GlobalActiveStyle, GlobalActiveName);
    return loaded;
}

void Appearance::followIconTheme(const QString &skinName) {
    const Skin *skin = m_skins.skin(skinName);
    if (!skin || m_iconTheme != QLatin1String("breeze"))
        return; // a desktop's own theme is left alone
    const bool dark = skin->palette().color(QPalette::Window).lightness() < 128;
    const QString theme = dark ? QStringLiteral("breeze-dark") : m_iconTheme;
    if (QIcon::themeName() != theme)
        QIcon::setThemeName(theme);
}

int Appearance::startupSkinIndex(int storedNumber, int count) {
    return storedNumber >= 1 && storedNumber <= count ? storedNumber - 1 : -1;
}

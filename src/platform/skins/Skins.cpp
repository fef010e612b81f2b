#include "Skins.h"

#include "fileio/BoundedRead.h"

#include <QApplication>
#include <QMetaEnum>
#include <QPointer>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

#include <memory>

namespace {

// The shipped collection is under 100 KB; a file far beyond that is not a skin collection.
constexpr qint64 kMaxSkinFileSize = 16 * 1024 * 1024;

const QString kFusion = QStringLiteral("Fusion");

QPalette fusionPalette() {
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(kFusion));
    return fusion ? fusion->standardPalette() : QPalette();
}

QColor blend(const QColor &a, const QColor &b, double towardsB) {
    auto mix = [towardsB](int x, int y) { return int(x + (y - x) * towardsB + 0.5); };
    return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()));
}

std::optional<QPalette::ColorRole> roleByName(const QString &name) {
    const QMetaEnum e = QMetaEnum::fromType<QPalette::ColorRole>();
    bool ok = false;
    const int value = e.keyToValue(name.toLatin1().constData(), &ok);
    if (!ok || value == QPalette::NoRole || value == QPalette::NColorRoles)
        return std::nullopt;
    return QPalette::ColorRole(value);
}

std::optional<QPalette::ColorGroup> groupByName(const QString &name) {
    if (name == QLatin1String("Active"))
        return QPalette::Active;
    if (name == QLatin1String("Inactive"))
        return QPalette::Inactive;
    if (name == QLatin1String("Disabled"))
        return QPalette::Disabled;
    return std::nullopt;
}

std::optional<QColor> parseColour(const QString &text) {
    static const QRegularExpression hex(QStringLiteral("^#([0-9A-Fa-f]{3}|[0-9A-Fa-f]{6}|[0-9A-Fa-f]{8})$"));
    if (!hex.match(text).hasMatch())
        return std::nullopt;
    QColor c = QColor::fromString(text);
    if (!c.isValid())
        return std::nullopt;
    return c;
}

// Braces of a style sheet outside comments and quoted strings must pair up; a missing one would
// silently swallow every rule after it.
bool bracesBalanced(const QString &sheet) {
    int depth = 0;
    QChar quote;
    for (qsizetype i = 0; i < sheet.size(); ++i) {
        const QChar c = sheet.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'/' && i + 1 < sheet.size() && sheet.at(i + 1) == u'*') {
            const qsizetype end = sheet.indexOf(QLatin1String("*/"), i + 2);
            if (end < 0)
                return false;
            i = end + 1;
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'{') {
            ++depth;
        } else if (c == u'}') {
            if (--depth < 0)
                return false;
        }
    }
    return depth == 0 && quote.isNull();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Skin

QPalette Skin::palette() const {
    QPalette p = fusionPalette();
    bool given[QPalette::NColorGroups][QPalette::NColorRoles] = {};
    for (const Colour &c : colours) {
        if (c.group < 0) {
            p.setColor(c.role, c.colour);
            for (int g = 0; g < QPalette::NColorGroups; ++g)
                given[g][c.role] = true;
        }
    }
    // Bevel shades follow the skin's Light and Dark when it gives no shades of its own.
    if (!given[QPalette::Active][QPalette::Midlight] && given[QPalette::Active][QPalette::Light])
        p.setColor(QPalette::Midlight, blend(p.color(QPalette::Light), p.color(QPalette::Button), 0.5));
    if (!given[QPalette::Active][QPalette::Shadow] && given[QPalette::Active][QPalette::Dark])
        p.setColor(QPalette::Shadow, p.color(QPalette::Dark).darker(150));

    // Disabled text fades towards its own background, so it stays legible on dark skins too.
    const struct {
        QPalette::ColorRole text, background;
    } pairs[] = {{QPalette::WindowText, QPalette::Window},
                 {QPalette::Text, QPalette::Base},
                 {QPalette::ButtonText, QPalette::Button}};
    for (const auto &pair : pairs) {
        if (given[QPalette::Active][pair.text] || given[QPalette::Active][pair.background])
            p.setColor(QPalette::Disabled, pair.text,
                       blend(p.color(QPalette::Active, pair.text), p.color(QPalette::Active, pair.background), 0.5));
    }
    if (given[QPalette::Active][QPalette::Window]) {
        p.setColor(QPalette::Disabled, QPalette::Base, p.color(QPalette::Active, QPalette::Window));
        p.setColor(
            QPalette::Disabled, QPalette::Highlight,
            blend(p.color(QPalette::Active, QPalette::Highlight), p.color(QPalette::Active, QPalette::Window), 0.5));
    }

    for (const Colour &c : colours)
        if (c.group >= 0)
            p.setColor(QPalette::ColorGroup(c.group), c.role, c.colour);
    return p;
}

// ---------------------------------------------------------------------------------------------
// SkinCollection

std::optional<SkinCollection> SkinCollection::parse(const QByteArray &bytes, const QString &sourceName,
                                                    QString *errorString) {
    QString text = bytes.startsWith("\xEF\xBB\xBF") ? QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3)
                                                    : QString::fromUtf8(bytes);
    const QStringList lines = text.split(u'\n');

    SkinCollection collection;
    std::optional<Skin> skin;
    int skinLine = 0;
    bool inSheet = false;
    bool sheetGiven = false;
    int sheetLine = 0;
    QString error;

    auto fail = [&](int lineNumber, const QString &message) {
        error = QStringLiteral("%1, line %2: %3").arg(sourceName).arg(lineNumber).arg(message);
    };
    auto finishSheet = [&]() -> bool {
        inSheet = false;
        if (!bracesBalanced(skin->styleSheet)) {
            fail(sheetLine, QStringLiteral("unbalanced braces in the style sheet of \"%1\"").arg(skin->name));
            return false;
        }
        return true;
    };

    for (int i = 0; i < lines.size() && error.isEmpty(); ++i) {
        const int lineNumber = i + 1;
        QString line = lines.at(i);
        if (line.endsWith(u'\r'))
            line.chop(1);

        if (inSheet) {
            if (line.isEmpty() || line.at(0) == u' ' || line.at(0) == u'\t') {
                skin->styleSheet += line + u'\n';
                continue;
            }
            if (!finishSheet())
                break;
        }

        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u';') || trimmed.startsWith(u'#'))
            continue;

        if (trimmed.startsWith(u'[')) {
            if (!trimmed.endsWith(u']')) {
                fail(lineNumber, QStringLiteral("a section header must end with ']'"));
                break;
            }
            const QString inner = trimmed.sliced(1, trimmed.size() - 2).trimmed();
            if (inner.compare(QLatin1String("end"), Qt::CaseInsensitive) == 0) {
                if (!skin) {
                    fail(lineNumber, QStringLiteral("[end] without a skin"));
                    break;
                }
                if (!collection.find(skin->name))
                    collection.m_skins.push_back(std::move(*skin));
                skin.reset();
                continue;
            }
            const bool isSkin = inner.compare(QLatin1String("skin"), Qt::CaseInsensitive) == 0 ||
                                inner.startsWith(QLatin1String("skin "), Qt::CaseInsensitive) ||
                                inner.startsWith(QLatin1String("skin\t"), Qt::CaseInsensitive);
            if (!isSkin) {
                fail(lineNumber, QStringLiteral("unknown section \"%1\"").arg(inner));
                break;
            }
            if (skin) {
                fail(skinLine, QStringLiteral("skin \"%1\" has no [end]").arg(skin->name));
                break;
            }
            const QString name = inner.sliced(4).trimmed();
            if (name.isEmpty() || name.contains(u'[') || name.contains(u']')) {
                fail(lineNumber, QStringLiteral("a skin needs a name without brackets"));
                break;
            }
            skin = Skin{name, {}, {}};
            skinLine = lineNumber;
            sheetGiven = false;
            continue;
        }

        if (!skin) {
            fail(lineNumber, QStringLiteral("text outside a skin"));
            break;
        }
        const qsizetype eq = trimmed.indexOf(u'=');
        if (eq < 0) {
            fail(lineNumber, QStringLiteral("expected key = value"));
            break;
        }
        const QString key = trimmed.left(eq).trimmed();
        const QString value = trimmed.mid(eq + 1).trimmed();

        if (key == QLatin1String("stylesheet")) {
            if (sheetGiven) {
                fail(lineNumber, QStringLiteral("skin \"%1\" has a second style sheet").arg(skin->name));
                break;
            }
            sheetGiven = true;
            inSheet = true;
            sheetLine = lineNumber;
            if (!value.isEmpty())
                skin->styleSheet += value + u'\n';
            continue;
        }
        if (!key.startsWith(QLatin1String("palette."))) {
            fail(lineNumber, QStringLiteral("unknown key \"%1\"").arg(key));
            break;
        }
        const QStringList parts = key.split(u'.');
        int group = -1;
        QString roleName;
        if (parts.size() == 2) {
            roleName = parts[1];
        } else if (parts.size() == 3) {
            const std::optional<QPalette::ColorGroup> g = groupByName(parts[1]);
            if (!g) {
                fail(lineNumber, QStringLiteral("unknown colour group \"%1\"").arg(parts[1]));
                break;
            }
            group = *g;
            roleName = parts[2];
        } else {
            fail(lineNumber, QStringLiteral("unknown key \"%1\"").arg(key));
            break;
        }
        const std::optional<QPalette::ColorRole> role = roleByName(roleName);
        if (!role) {
            fail(lineNumber, QStringLiteral("unknown palette role \"%1\"").arg(roleName));
            break;
        }
        const std::optional<QColor> colour = parseColour(value);
        if (!colour) {
            fail(lineNumber, QStringLiteral("\"%1\" is not a colour (#rgb, #rrggbb or #aarrggbb)").arg(value));
            break;
        }
        skin->colours.append({group, *role, *colour});
    }

    if (error.isEmpty() && inSheet)
        finishSheet();
    if (error.isEmpty() && skin)
        fail(skinLine, QStringLiteral("skin \"%1\" has no [end]").arg(skin->name));
    if (error.isEmpty() && collection.m_skins.empty())
        error = QStringLiteral("%1 holds no skin").arg(sourceName);

    if (!error.isEmpty()) {
        if (errorString)
            *errorString = error;
        return std::nullopt;
    }
    if (errorString)
        errorString->clear();
    return collection;
}

QStringList SkinCollection::names() const {
    QStringList list;
    list.reserve(qsizetype(m_skins.size()));
    for (const Skin &s : m_skins)
        list.append(s.name);
    return list;
}

const Skin *SkinCollection::find(const QString &name) const {
    for (const Skin &s : m_skins)
        if (s.name == name)
            return &s;
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// SkinManager

bool SkinManager::load(const QString &path) {
    m_collection.reset();
    // Only a regular file of sane size is read: a device or FIFO there would block or never end.
    const FileIo::ReadResult read = FileIo::readRegularFile(path, kMaxSkinFileSize);
    if (!read.ok()) {
        m_error = QStringLiteral("Cannot read the skin file \"%1\": %2").arg(path, read.errorString);
        return false;
    }
    return loadFromData(read.data, path);
}

bool SkinManager::loadFromData(const QByteArray &bytes, const QString &sourceName) {
    m_collection = SkinCollection::parse(bytes, sourceName, &m_error);
    return m_collection.has_value();
}

QStringList SkinManager::names() const {
    return m_collection ? m_collection->names() : QStringList();
}

bool SkinManager::contains(const QString &name) const {
    return skin(name) != nullptr;
}

const Skin *SkinManager::skin(const QString &name) const {
    return m_collection ? m_collection->find(name) : nullptr;
}

namespace {

// The application deletes a style it replaces, so a live pointer means ours is still in use
// (an application style sheet wraps it without replacing it).
QPointer<QStyle> installedFusion;

void useFusion() {
    if (installedFusion)
        return;
    QStyle *style = QStyleFactory::create(kFusion);
    if (!style)
        return;
    QApplication::setStyle(style);
    installedFusion = style;
}

} // namespace

bool SkinManager::apply(const QString &name) {
    const Skin *s = skin(name);
    if (!s || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return false;
    useFusion();
    QApplication::setPalette(s->palette());
    qApp->setStyleSheet(s->styleSheet);
    m_current = s->name;
    return true;
}

void SkinManager::restoreDefault() {
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    useFusion();
    QApplication::setPalette(fusionPalette());
    qApp->setStyleSheet(QString());
    m_current.clear();
}

// ---------------------------------------------------------------------------------------------
// Label colours and the interface font

QColor labelColorForSkin(int skinNumber) {
    static constexpr QRgb table[28] = {
        0x557EB4, 0x535353, 0x796255, 0x7D735E, 0xEBE9ED, 0xEBE9ED, 0x626677, 0x17A7F5, 0x797979, 0x5966A2,
        0x197CD3, 0x2C4D77, 0x5A5A5A, 0x00209D, 0x535353, 0x00209D, 0x4B6553, 0x694E55, 0x4F4F6C, 0xEBE9ED,
        0x385F8D, 0x464958, 0x4F4F6C, 0x3A5A25, 0x374D84, 0xAB851F, 0x794242, 0x00209D,
    };
    if (skinNumber < 1 || skinNumber > 28)
        return QColor();
    return QColor::fromRgb(table[skinNumber - 1]);
}

QFont interfaceFont() {
    QFont font(QString::fromLatin1(kInterfaceFontName), kInterfaceFontPointSize);
    setFontAntialiased(font);
    return font;
}

void setFontAntialiased(QFont &font) {
    int strategy = font.styleStrategy();
    strategy &= ~int(QFont::NoAntialias);
    strategy |= QFont::PreferAntialias;
    font.setStyleStrategy(QFont::StyleStrategy(strategy));
}

void setFontAntialiased(QWidget *widget) {
    if (!widget)
        return;
    QFont font = widget->font();
    setFontAntialiased(font);
    widget->setFont(font);
}

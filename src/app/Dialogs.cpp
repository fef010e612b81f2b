#include "Dialogs.h"

#include "AppContext.h"

namespace Dialogs {

namespace {
Hook &hook() {
    static Hook h;
    return h;
}
} // namespace

void setHook(Hook h) {
    hook() = std::move(h);
}

void plainMessage(const QString &text) {
    const QString title = kApplicationTitle;
    if (hook()) {
        hook()(title, text);
        return;
    }
    // Texts separate their lines with carriage returns alone; the toolkit wants line feeds.
    QString shown = text;
    if (!shown.contains(QLatin1Char('\n')))
        shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox box(QMessageBox::NoIcon, title, shown, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText); // messages carry names and database errors: text, never markup
    box.exec();
}

QMessageBox::StandardButton question(QWidget *parent, const QString &title, const QString &text) {
    if (hook())
        return hook()(title, text);
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    box.setTextFormat(Qt::PlainText);
    box.exec();
    return box.standardButton(box.clickedButton());
}

void ConfirmDelete() {
    if (question(nullptr, QStringLiteral("Thông báo"), QStringLiteral("Đồng ý xóa dữ liệu đang chọn?")) !=
        QMessageBox::Yes)
        throw Cancelled{};
}

} // namespace Dialogs

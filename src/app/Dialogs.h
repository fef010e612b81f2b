#pragma once
// The program's message boxes. Tests replace the answers through a hook, so no modal box blocks them.
#include <QMessageBox>
#include <QString>

#include <functional>

namespace Dialogs {

// A plain box titled with the application title, one text and an OK button.
void plainMessage(const QString &text);

// A Yes/No question with a question icon; returns QMessageBox::Yes or QMessageBox::No.
QMessageBox::StandardButton question(QWidget *parent, const QString &title, const QString &text);

// The silent cancellation: ends the operation in progress without any message. Whoever starts an operation
// that may ask (a deletion) catches it and leaves everything as it was.
struct Cancelled {};

// The deletion question, always in Vietnamese: "Đồng ý xóa dữ liệu đang chọn?" with Yes and No, no owner
// window. Returns when the answer is Yes; throws Cancelled otherwise.
void ConfirmDelete();

// Test hook: receives (title, text) instead of a box being shown; for questions its result is the answer.
using Hook = std::function<QMessageBox::StandardButton(const QString &title, const QString &text)>;
void setHook(Hook hook);

} // namespace Dialogs

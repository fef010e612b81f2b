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

// Test hook: receives (title, text) instead of a box being shown; for questions its result is the answer.
using Hook = std::function<QMessageBox::StandardButton(const QString &title, const QString &text)>;
void setHook(Hook hook);

}  // namespace Dialogs

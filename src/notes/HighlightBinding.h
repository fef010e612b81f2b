#pragma once
// Editors bound to a field of the highlights dataset's current row, as the two highlight windows use them:
// they show the current row, and what the user types goes into it (putting it into edit state).
#include "HighlightDataSet.h"

#include <QObject>

#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

class HighlightBinding : public QObject {
    Q_OBJECT
public:
    HighlightBinding(Notes::HighlightDataSet *dataSet, QObject *parent);

    void bindLineEdit(QLineEdit *edit, Notes::HighlightField field);
    void bindMemo(QPlainTextEdit *memo, Notes::HighlightField field);
    // A list of the four priorities; item i holds priority i + 1.
    void bindPriority(QComboBox *combo);
    // A label showing a text made from the current row (empty without one).
    void bindLabel(QLabel *label, std::function<QString(const Notes::HighlightRow &)> text);
    // Shows the current row in every bound editor.
    void refresh();

private:
    Notes::HighlightDataSet *m_ds;
    std::vector<std::function<void()>> m_refreshers;
    std::vector<QWidget *> m_editors;
    bool m_updating = false;
};

namespace Notes {

// Why a highlight was not saved, in the interface language: a text over its limit, or the database's own words.
QString postErrorText(const HighlightSaveError &error);
QString saveErrorText(const QString &databaseMessage);

} // namespace Notes

/*
 * Two-way binding between widgets and the current row of a HighlightDataSet. Each bind call
 * records a refresher closure that copies one field into its widget. For editors it also connects
 * a signal handler that writes user input back through setValue. refresh runs on any of the
 * dataset's four change signals: it calls every refresher and enables the editors only while a
 * current row exists. Also builds the bilingual texts shown when a save fails.
 */
#include "HighlightBinding.h"

#include "app/AppContext.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

using Notes::HighlightDataSet;

HighlightBinding::HighlightBinding(HighlightDataSet *dataSet, QObject *parent) : QObject(parent), m_ds(dataSet) {
    connect(m_ds, &HighlightDataSet::currentValuesChanged, this, &HighlightBinding::refresh);
    connect(m_ds, &HighlightDataSet::currentRowChanged, this, &HighlightBinding::refresh);
    connect(m_ds, &HighlightDataSet::valueChanged, this, &HighlightBinding::refresh);
    connect(m_ds, &HighlightDataSet::stateChanged, this, &HighlightBinding::refresh);
}

void HighlightBinding::refresh() {
    // m_updating stays set while the refreshers run, so widget signals caused by refreshing are
    // not written back into the dataset.
    m_updating = true;
    for (const auto &r : m_refreshers)
        r();
    const bool hasRow = m_ds->current() != nullptr;
    for (QWidget *w : m_editors)
        w->setEnabled(hasRow);
    m_updating = false;
}

void HighlightBinding::bindLineEdit(QLineEdit *edit, Notes::HighlightField field) {
    m_editors.push_back(edit);
    m_refreshers.push_back([this, edit, field] {
        const QString text = m_ds->value(field).toString();
        if (edit->text() != text)
            edit->setText(text); // the same text is left alone, and the cursor with it
    });
    connect(edit, &QLineEdit::textEdited, this, [this, field](const QString &text) {
        if (!m_updating)
            m_ds->setValue(field, text);
    });
}

void HighlightBinding::bindMemo(QPlainTextEdit *memo, Notes::HighlightField field) {
    m_editors.push_back(memo);
    m_refreshers.push_back([this, memo, field] {
        const QString text = m_ds->value(field).toString();
        if (memo->toPlainText() != text)
            memo->setPlainText(text);
    });
    // textChanged also fires on setPlainText. Comparing with the stored value as well keeps an
    // unchanged text from putting the row into edit state.
    connect(memo, &QPlainTextEdit::textChanged, this, [this, memo, field] {
        if (!m_updating && m_ds->value(field).toString() != memo->toPlainText())
            m_ds->setValue(field, memo->toPlainText());
    });
}

void HighlightBinding::bindPriority(QComboBox *combo) {
    m_editors.push_back(combo);
    m_refreshers.push_back([this, combo] {
        const QVariant v = m_ds->value(Notes::PRIORITY_FOC);
        // A null priority becomes 0 and gives index -1, meaning no selection. Priority 3 selects
        // item 2; 5 with four items also gives -1.
        const int p = v.isNull() ? 0 : v.toInt();
        combo->setCurrentIndex(p >= 1 && p <= combo->count() ? p - 1 : -1);
    });
    // Item i is stored as priority i + 1, the inverse of the refresher above.
    connect(combo, &QComboBox::activated, this, [this](int index) {
        if (!m_updating && index >= 0)
            m_ds->setValue(Notes::PRIORITY_FOC, index + 1);
    });
}

void HighlightBinding::bindLabel(QLabel *label, std::function<QString(const Notes::HighlightRow &)> text) {
    m_refreshers.push_back([this, label, text] {
        const Notes::HighlightRow *r = m_ds->current();
        label->setText(r ? text(*r) : QString());
    });
}

namespace Notes {

QString postErrorText(const HighlightSaveError &error) {
    QString vie, eng;
    // Every field other than the title and the keywords is reported as the description.
    switch (error.field()) {
    case NAME_FOC:
        vie = QStringLiteral("Tiêu đề");
        eng = QStringLiteral("The title");
        break;
    case KEYWORD_FOC:
        vie = QStringLiteral("Từ khóa");
        eng = QStringLiteral("The keywords");
        break;
    default:
        vie = QStringLiteral("Ghi chú");
        eng = QStringLiteral("The description");
        break;
    }
    // Example: a title of 130 characters reads "The title is 130 characters long, over the limit
    // of 127".
    return trText(QStringLiteral("%1 dài %2 ký tự, quá giới hạn %3 ký tự. Ghi chép chưa được lưu; hãy rút ngắn "
                                 "rồi lưu lại."),
                  QStringLiteral("%1 is %2 characters long, over the limit of %3. The highlight was not saved; "
                                 "please shorten it and save again."))
        .arg(trText(vie, eng))
        .arg(error.length())
        .arg(error.limit());
}

QString saveErrorText(const QString &databaseMessage) {
    return trText(QStringLiteral("Không lưu được ghi chép:\n%1"),
                  QStringLiteral("The highlight could not be saved:\n%1"))
        .arg(databaseMessage);
}

} // namespace Notes

#include "InterfaceFont.h"

#include "AppContext.h"
#include "skins/Skins.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDockWidget>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

#include <cmath>

// How the routine treats our widgets. The first matching row acts; "interface font" is Segoe UI
// 10 pt, anti-aliased, and sizes from a factor are the whole part of 10 x factor.
//
//   widget                                   tag    effect
//   ---------------------------------------  -----  ----------------------------------------------
//   panel: a plain QWidget or QFrame         any    font = interface font
//   QLabel                                   0      font = interface font
//                                            10     name and size of GlobalFontStyle, italic added
//                                            1      name and size of GlobalFontStyle; label colour
//                                            11     name of GlobalFontStyle, size 11; label colour
//                                            2..4   size 12, 14, 18 (name kept)
//                                            5      size 24, #000080, raised (white, depth 1)
//                                            6      size 36
//                                            7      size 48, #800000, raised (white, depth 2)
//                                            other  unchanged (the verse popup's -1 labels)
//   QGroupBox (layout group)                 1      font = interface font (its caption)
//   item views (QTableView, QTreeView ...)   any    font = interface font (headers follow)
//   QLineEdit, QTextEdit, QPlainTextEdit     0      font = interface font
//                                            1      font = interface font; text #A0A0A4
//                                            other  unchanged
//   QPushButton, QToolButton                 0      font = interface font
//                                            -1     interface font at 9 pt
//                                            other  unchanged
//   QComboBox, spin, time and date boxes     any    font = interface font
//   QTabWidget                               any    font = interface font
//   QDockWidget                              any    font = interface font
//   QMenuBar, QToolBar, QMenu                any    font = interface font
//   anything else                            -      unchanged
//
// The label colour is the one of the skin number GlobalActiveStyle; a number without one keeps
// the palette's text colour.

namespace {

const char *const kDesignedSheet = "_vethmoraDesignedStyleSheet";

int sizeFromFactor(double factor) {
    // The small epsilon keeps a product that lands a hair under a whole number from losing a point.
    return int(std::floor(kInterfaceFontPointSize * factor + 1e-9));
}

// Where the style sheet engine keeps the font a widget had when it was polished; it puts that font
// back whenever the widget is polished again (a skin change, a widget style sheet).
const char *const kStyleSheetWidgetFont = "_q_styleSheetWidgetFont";

void setWidgetFont(QWidget *widget, QFont font) {
    SetFontAntialiased(font);
    widget->setFont(font);
    // Ours must be the font put back, or the next skin change would undo the routine.
    if (widget->property(kStyleSheetWidgetFont).isValid())
        widget->setProperty(kStyleSheetWidgetFont, QVariant::fromValue(font));
}

// Text colours go through the widget's own style sheet: a skin's style sheet would override a
// palette colour for the same widget. The designed sheet is kept and restored when the colour goes.
void setTextColor(QWidget *widget, const QColor &colour) {
    QVariant designed = widget->property(kDesignedSheet);
    if (!designed.isValid()) {
        if (!colour.isValid())
            return; // nothing of ours to undo
        designed = widget->styleSheet();
        widget->setProperty(kDesignedSheet, designed);
    }
    QString sheet = designed.toString();
    if (colour.isValid()) {
        if (!sheet.isEmpty())
            sheet += QLatin1Char('\n');
        sheet += QStringLiteral("%1 { color: %2; }")
                     .arg(QString::fromLatin1(widget->metaObject()->className()), colour.name());
    }
    if (widget->styleSheet() != sheet)
        widget->setStyleSheet(sheet);
}

void setRaised(QWidget *widget, int depth) {
    auto *effect = qobject_cast<QGraphicsDropShadowEffect *>(widget->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsDropShadowEffect(widget);
        widget->setGraphicsEffect(effect); // takes ownership
    }
    effect->setBlurRadius(0);
    effect->setColor(Qt::white);
    effect->setOffset(depth, depth);
}

QFont styleFont(const QFont &current, const QString &family, int pointSize) {
    QFont f = current;
    if (!family.isEmpty())
        f.setFamily(family);
    if (pointSize > 0)
        f.setPointSize(pointSize);
    return f;
}

void applyToLabel(QLabel *label, int tag, const QFont &interface) {
    const QColor skinColour = labelColorForSkin(GlobalActiveStyle);
    switch (tag) {
    case 0:
        setWidgetFont(label, interface);
        break;
    case 10: {
        QFont f = styleFont(label->font(), GlobalFontStyle.rFontName, GlobalFontStyle.rFontSize);
        f.setItalic(true);
        setWidgetFont(label, f);
        break;
    }
    case 1:
        setWidgetFont(label, styleFont(label->font(), GlobalFontStyle.rFontName, GlobalFontStyle.rFontSize));
        setTextColor(label, skinColour);
        break;
    case 11:
        setWidgetFont(label, styleFont(label->font(), GlobalFontStyle.rFontName, sizeFromFactor(1.1)));
        setTextColor(label, skinColour);
        break;
    case 2:
        setWidgetFont(label, styleFont(label->font(), QString(), sizeFromFactor(1.2)));
        break;
    case 3:
        setWidgetFont(label, styleFont(label->font(), QString(), sizeFromFactor(1.4)));
        break;
    case 4:
        setWidgetFont(label, styleFont(label->font(), QString(), sizeFromFactor(1.8)));
        break;
    case 5:
        setWidgetFont(label, styleFont(label->font(), QString(), sizeFromFactor(2.4)));
        setTextColor(label, QColor(0x00, 0x00, 0x80));
        setRaised(label, 1);
        break;
    case 6:
        setWidgetFont(label, styleFont(label->font(), QString(), sizeFromFactor(3.6)));
        break;
    case 7:
        setWidgetFont(label, styleFont(label->font(), QString(), sizeFromFactor(4.8)));
        setTextColor(label, QColor(0x80, 0x00, 0x00));
        setRaised(label, 2);
        break;
    default:
        break;
    }
}

bool isPanel(const QObject *component) {
    const QMetaObject *meta = component->metaObject();
    return meta == &QWidget::staticMetaObject || meta == &QFrame::staticMetaObject;
}

} // namespace

void SetFontAntialiased(QFont &font) {
    setFontAntialiased(font);
}

int componentTag(const QObject *component) {
    const QVariant tag = component ? component->property("tag") : QVariant();
    bool ok = false;
    const int value = tag.toInt(&ok);
    return ok ? value : 0;
}

void ApplyInterfaceFont(QObject *component) {
    QFont interface(QString::fromLatin1(kInterfaceFontName), kInterfaceFontPointSize);
    GlobalFontStyle.rFontName = QString::fromLatin1(kInterfaceFontName);
    GlobalFontStyle.rFontSize = kInterfaceFontPointSize;
    SetFontAntialiased(interface);

    auto *widget = qobject_cast<QWidget *>(component);
    if (!widget)
        return;
    const int tag = componentTag(component);

    if (isPanel(widget)) {
        setWidgetFont(widget, interface);
    } else if (auto *label = qobject_cast<QLabel *>(widget)) {
        applyToLabel(label, tag, interface);
    } else if (qobject_cast<QGroupBox *>(widget)) {
        if (tag == 1)
            setWidgetFont(widget, interface);
    } else if (qobject_cast<QAbstractItemView *>(widget)) {
        setWidgetFont(widget, interface);
    } else if (qobject_cast<QLineEdit *>(widget) || qobject_cast<QTextEdit *>(widget) ||
               qobject_cast<QPlainTextEdit *>(widget)) {
        if (tag == 0 || tag == 1)
            setWidgetFont(widget, interface);
        if (tag == 1)
            setTextColor(widget, QColor(0xA0, 0xA0, 0xA4));
    } else if (qobject_cast<QPushButton *>(widget) || qobject_cast<QToolButton *>(widget)) {
        if (tag == 0) {
            setWidgetFont(widget, interface);
        } else if (tag == -1) {
            QFont f = interface;
            f.setPointSize(kInterfaceFontPointSize - 1);
            setWidgetFont(widget, f);
        }
    } else if (qobject_cast<QComboBox *>(widget) || qobject_cast<QAbstractSpinBox *>(widget) ||
               qobject_cast<QTabWidget *>(widget) || qobject_cast<QDockWidget *>(widget) ||
               qobject_cast<QMenuBar *>(widget) || qobject_cast<QToolBar *>(widget) || qobject_cast<QMenu *>(widget)) {
        setWidgetFont(widget, interface);
    }
}

void ApplyInterfaceFontToChildren(QWidget *window) {
    if (!window)
        return;
    const QList<QObject *> components = window->findChildren<QObject *>();
    for (QObject *component : components) {
        if (component->objectName().startsWith(QLatin1String("qt_")))
            continue;
        ApplyInterfaceFont(component);
    }
}

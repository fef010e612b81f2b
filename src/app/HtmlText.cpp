#include "HtmlText.h"

#include "htmlview/HtmlView.h"

QString HTMLToText(const QString &html) {
    return htmlToText(html);
}

#pragma once
// The plain text a browser shows for an HTML document (tags gone, entities decoded, blocks on their own
// lines), made with a hidden page that loads nothing from outside; empty when no document could be made.
#include <QString>

QString HTMLToText(const QString &html);

#include "AppContext.h"

QString GlobalAppPath;
QString GlobalFontName = QStringLiteral("Segoe UI");
QString GlobalLastWord;
int GlobalDictType = 1;
bool GlobalMultiDict = false;
int GlobalHostApp = 0;
int GlobalActiveStyle = 0;
QString GlobalActiveName;
int GlobalInterfaceLang = 0;
recFontStyle GlobalFontStyle;

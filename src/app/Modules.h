#pragma once
// The long-lived modules, created once in a fixed order by the entry point and reachable from every
// window for the life of the program.

class TInterfaceDM;
class TfrmNikayaDM;
class TfrmClientsDM;
class TfrmDictionaryDM;

namespace Modules {

TInterfaceDM *interfaceDM();
TfrmNikayaDM *nikayaDM();
TfrmClientsDM *clientsDM();
TfrmDictionaryDM *dictionaryDM();

void setInterfaceDM(TInterfaceDM *m);
void setNikayaDM(TfrmNikayaDM *m);
void setClientsDM(TfrmClientsDM *m);
void setDictionaryDM(TfrmDictionaryDM *m);

} // namespace Modules

#pragma once
// The long-lived modules, created once in a fixed order by the entry point and reachable from every
// window for the life of the program.

class TInterfaceDM;
class TfrmNikayaDM;
class TfrmClientsDM;
class TfrmDictionaryDM;
class TfrmMain;

namespace Modules {

TInterfaceDM *interfaceDM();
TfrmNikayaDM *nikayaDM();
TfrmClientsDM *clientsDM();
TfrmDictionaryDM *dictionaryDM();
TfrmMain *mainForm();

void setInterfaceDM(TInterfaceDM *m);
void setNikayaDM(TfrmNikayaDM *m);
void setClientsDM(TfrmClientsDM *m);
void setDictionaryDM(TfrmDictionaryDM *m);
void setMainForm(TfrmMain *m);

} // namespace Modules

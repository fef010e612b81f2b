#include "Modules.h"

namespace {
TInterfaceDM *g_interface = nullptr;
TfrmNikayaDM *g_nikaya = nullptr;
TfrmClientsDM *g_clients = nullptr;
TfrmDictionaryDM *g_dictionary = nullptr;
} // namespace

namespace Modules {

TInterfaceDM *interfaceDM() {
    return g_interface;
}
TfrmNikayaDM *nikayaDM() {
    return g_nikaya;
}
TfrmClientsDM *clientsDM() {
    return g_clients;
}
TfrmDictionaryDM *dictionaryDM() {
    return g_dictionary;
}

void setInterfaceDM(TInterfaceDM *m) {
    g_interface = m;
}
void setNikayaDM(TfrmNikayaDM *m) {
    g_nikaya = m;
}
void setClientsDM(TfrmClientsDM *m) {
    g_clients = m;
}
void setDictionaryDM(TfrmDictionaryDM *m) {
    g_dictionary = m;
}

} // namespace Modules

#pragma once
// Checks that scripture rows keep the identity rules the reader depends on.

#include "DataModel.h"

#include <QStringList>

namespace Data {

// Returns one message per problem, each naming the offending row; empty when the data is sound.
// Rules: ID_NIC unique, 1..2999; collections 1..5; tree keys (the decimal concatenations the reader
// builds) unique within a collection; every node's parent resolves or the node is top-level; every
// sutta's node exists; no node key equals a sutta key; a text id belongs to one row; 423 verses numbered 1..423
// when verses are given.
QStringList checkScripture(const ScriptureRows &data);

} // namespace Data

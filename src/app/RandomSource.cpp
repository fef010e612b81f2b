#include "RandomSource.h"

#include <QRandomGenerator>

namespace Reader {

RandomSource defaultRandomSource() {
    return [](int lo, int hi) { return int(QRandomGenerator::global()->bounded(qint64(lo), qint64(hi) + 1)); };
}

namespace {
RandomSource &currentSource() {
    static RandomSource source = defaultRandomSource();
    return source;
}
} // namespace

const RandomSource &randomSource() {
    return currentSource();
}

void setRandomSource(RandomSource source) {
    currentSource() = source ? std::move(source) : defaultRandomSource();
}

} // namespace Reader

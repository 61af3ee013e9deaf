#pragma once

#include <QByteArray>

// The floor of the parser benchmarks: expat reading the bytes with callbacks that do nothing.
void bareExpatPass(const QByteArray &data);

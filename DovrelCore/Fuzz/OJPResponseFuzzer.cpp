/*
 * Feeds one input to the XML tree parser and then to the trip and station readers. Separate try
 * blocks let the later readers run after an earlier one fails; an exception of another type
 * escapes and ends the run.
 */
#include "DovrelCore/Transport/OJPParser.h"
#include "DovrelCore/Transport/TransportError.h"
#include "DovrelCore/Transport/XMLTree.h"

#include <cstddef>
#include <cstdint>

using namespace DovrelCore;

// Whatever the bytes, reading them may only end in the readers' own errors.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        XMLTree::parse(bytes);
    } catch (const XMLTree::ParseError &) {
    }
    try {
        OJPParser::trips(bytes);
    } catch (const TransportError &) {
    }
    try {
        OJPParser::stations(bytes);
    } catch (const TransportError &) {
    }
    return 0;
}

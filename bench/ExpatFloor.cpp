/*
 * Feeds a document to a new expat parser whose handlers are empty, so the callbacks are made but
 * do no work.
 */
#include "ExpatFloor.h"

#include <expat.h>

namespace {

void ignoreStart(void *, const XML_Char *, const XML_Char **) {}
void ignoreEnd(void *, const XML_Char *) {}
void ignoreText(void *, const XML_Char *, int) {}

} // namespace

void bareExpatPass(const QByteArray &data)
{
    XML_Parser parser = XML_ParserCreate(nullptr);
    XML_SetElementHandler(parser, ignoreStart, ignoreEnd);
    XML_SetCharacterDataHandler(parser, ignoreText);
    // The whole document goes in as one final block, so its size must fit an int.
    XML_Parse(parser, data.constData(), int(data.size()), XML_TRUE);
    XML_ParserFree(parser);
}

// Fuzz target: the document model against Json::Reader. Documents are
// parsed by RapidJSON into the library's node tree and handed to
// Json::Reader whenever RapidJSON refuses them; whatever the bytes, the
// library and Json::Reader must both refuse them or agree on the tree:
// kinds, values, member names and order, and every value's place.

#include "fuzzsupport.h"
#include "nodecomparison.h"

#include "resources/velqdocument.h"
#include "resources/velqjson.h"

#include <json/reader.h>
#include <json/value.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    const char *text = reinterpret_cast<const char *>(data);
    const void *zero = size ? std::memchr(text, '\0', size) : nullptr;
    const char *end = zero ? static_cast<const char *>(zero) : text + size;
    Json::Value expected;
    bool expectedOk = false;
    try {
        Json::Reader reader;
        expectedOk = end != text && reader.parse(text, end, expected, true);
    } catch (const std::exception &) {
        // Past its nesting limit.
        expectedOk = false;
    }
    VelQtLib::VelQDocument actual;
    const bool actualOk = VelQtLib::VelQJson::parseDocument(text, size, actual);
    const std::string difference = actualOk && expectedOk
        ? VelQtTest::nodeDifference(*actual.root(), expected, text, std::size_t(end - text))
        : std::string();
    if (actualOk != expectedOk || !difference.empty()) {
        std::fprintf(stderr, "fuzz_json: the document differs from Json::Reader (accepted %d, Json::Reader %d) %s\n",
                     int(actualOk), int(expectedOk), difference.c_str());
        std::abort();
    }
    return 0;
}

// Fuzz target: the document reader against Json::Reader. Documents are read
// by a one-pass reader of our own that hands anything it is unsure of to
// Json::Reader; whatever the bytes, both must refuse them or build the same
// tree: kinds, values, member order and every value's offsets.

#include "fuzzsupport.h"

#include "resources/velqjson.h"

#include <json/reader.h>
#include <json/value.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace {

bool sameTree(const Json::Value &a, const Json::Value &b)
{
    if (a.type() != b.type() || a.getOffsetStart() != b.getOffsetStart() || a.getOffsetLimit() != b.getOffsetLimit())
        return false;
    for (const Json::CommentPlacement placement : {Json::commentBefore, Json::commentAfterOnSameLine, Json::commentAfter}) {
        if (a.hasComment(placement) != b.hasComment(placement)
            || (a.hasComment(placement) && a.getComment(placement) != b.getComment(placement)))
            return false;
    }
    switch (a.type()) {
    case Json::arrayValue:
        if (a.size() != b.size())
            return false;
        for (Json::ArrayIndex i = 0; i < a.size(); ++i) {
            if (!sameTree(a[i], b[i]))
                return false;
        }
        return true;
    case Json::objectValue: {
        if (a.size() != b.size())
            return false;
        // Members in the same order, with the same names (zero bytes too).
        auto left = a.begin();
        auto right = b.begin();
        for (; left != a.end(); ++left, ++right) {
            const char *leftEnd = nullptr;
            const char *rightEnd = nullptr;
            const char *leftName = left.memberName(&leftEnd);
            const char *rightName = right.memberName(&rightEnd);
            if (leftEnd - leftName != rightEnd - rightName
                || std::memcmp(leftName, rightName, std::size_t(leftEnd - leftName)) != 0 || !sameTree(*left, *right))
                return false;
        }
        return true;
    }
    default:
        return a == b;
    }
}

} // namespace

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
    Json::Value actual;
    const bool actualOk = VelQtLib::VelQJson::parseDocument(text, size, actual);
    if (actualOk != expectedOk || (actualOk && !sameTree(actual, expected))) {
        std::fprintf(stderr, "fuzz_json: the reader differs from Json::Reader (accepted %d, Json::Reader %d)\n",
                     int(actualOk), int(expectedOk));
        std::abort();
    }
    return 0;
}

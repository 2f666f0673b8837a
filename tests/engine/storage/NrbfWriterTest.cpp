/*
 * Writes messages with the binary message writer, reads them back with the reader and compares the
 * two. Two of the tests also compare the written bytes themselves, for null runs and string length
 * prefixes, because the reader would accept a longer encoding without complaint. The writer is
 * driven record by record and does what it is told, so each test must give the header first, then
 * as many elements as it announced, and the end record last.
 */
#include "engine/storage/NrbfWriter.h"

#include "NrbfTestBytes.h"

#include <gtest/gtest.h>

namespace starlane {
namespace {

// A failed read is recorded with the reader's own description and the empty optional is passed on,
// so callers assert it before use.
std::optional<NrbfMessage> ReadBack(const NrbfWriter& writer) {
    NrbfError error;
    std::optional<NrbfMessage> message = NrbfReader::Read(test::AsBytes(writer.Bytes()), error);
    EXPECT_TRUE(message.has_value()) << error.Describe();
    return message;
}

// Every primitive type, boxed in an object array and raw in a primitive array, reads back as written.
TEST(NrbfWriter, PrimitivesOfEveryTypeReadBack) {
    // The values lean towards the ends of each range, where a wrong width or sign would show. The
    // smallest Int32 is written as a subtraction because 2147483648 alone is no int. The Single
    // starts as 0.1f, since the double 0.1 has digits that a float would lose and would not
    // compare equal after the trip.
    const NrbfValue values[] = {
        NrbfValue::MakeBool(true),
        NrbfValue::MakePrimitive(NrbfPrimitiveType::Byte, std::uint64_t{255}),
        NrbfValue::MakePrimitive(NrbfPrimitiveType::SByte, std::int64_t{-128}),
        NrbfValue::MakePrimitive(NrbfPrimitiveType::Char, std::string("\xE2\x82\xAC")),  // three UTF-8 bytes
        NrbfValue::MakePrimitive(NrbfPrimitiveType::Decimal, std::string("-0.001")),
        NrbfValue::MakePrimitive(NrbfPrimitiveType::Double, 1.0 / 3.0),
        NrbfValue::MakePrimitive(NrbfPrimitiveType::Int16, std::int64_t{-32768}),
        NrbfValue::MakeInt32(-2147483647 - 1),
        NrbfValue::MakePrimitive(NrbfPrimitiveType::Int64, std::int64_t{-1}),
        NrbfValue::MakePrimitive(NrbfPrimitiveType::Single, 0.1f * 1.0),
        NrbfValue::MakePrimitive(NrbfPrimitiveType::TimeSpan, std::int64_t{-10000000}),
        NrbfValue::MakePrimitive(NrbfPrimitiveType::DateTime, std::uint64_t{0x8000000000000001ull}),
        NrbfValue::MakePrimitive(NrbfPrimitiveType::UInt16, std::uint64_t{65535}),
        NrbfValue::MakePrimitive(NrbfPrimitiveType::UInt32, std::uint64_t{4294967295u}),
        NrbfValue::MakePrimitive(NrbfPrimitiveType::UInt64, std::uint64_t{18446744073709551615ull}),
    };
    // The array record announces this number, so it must equal the number of boxed records written
    // in the loop below.
    constexpr std::int32_t Count = static_cast<std::int32_t>(std::size(values));

    NrbfWriter boxed;
    boxed.Header(1);
    boxed.ArraySingleObject(1, Count);
    for (const NrbfValue& value : values) boxed.MemberPrimitiveTyped(value);
    boxed.MessageEnd();
    std::optional<NrbfMessage> message = ReadBack(boxed);
    ASSERT_TRUE(message);
    const std::vector<NrbfValue>& read = message->Root()->elements;
    ASSERT_EQ(read.size(), std::size(values));
    for (std::size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(PrimitiveTypeName(values[i].PrimitiveType()));
        EXPECT_EQ(read[i].PrimitiveType(), values[i].PrimitiveType());
        EXPECT_EQ(read[i].GetScalar(), values[i].GetScalar());
    }

    // Here the type is stated once for the whole array and the values carry no type of their own.
    for (const NrbfValue& value : values) {
        SCOPED_TRACE(PrimitiveTypeName(value.PrimitiveType()));
        NrbfWriter raw;
        raw.Header(1);
        raw.ArraySinglePrimitive(1, 2, value.PrimitiveType());
        raw.Primitive(value);
        // The value is written twice and only the second is checked below. It comes out right only
        // if the reader took exactly the bytes of the first, which matters for Char and Decimal,
        // whose size varies.
        raw.Primitive(value);
        raw.MessageEnd();
        std::optional<NrbfMessage> rawMessage = ReadBack(raw);
        ASSERT_TRUE(rawMessage);
        ASSERT_EQ(rawMessage->Root()->elements.size(), 2u);
        EXPECT_EQ(rawMessage->Root()->elements[1].GetScalar(), value.GetScalar());
    }
}

// A run of nulls takes the shortest record that holds it, and reads back as that many nulls.
TEST(NrbfWriter, NullRunsTakeTheShortestRecord) {
    struct Case {
        std::int32_t count;
        std::string bytes;
    };
    // One null has its own one-byte record, 2 to 255 take a one-byte count, and 256 or more a
    // four-byte little-endian count: 70000 is 0x11170, so its bytes are 70 11 01 00. The strings
    // get explicit lengths because a plain literal would end at the first zero byte.
    const Case cases[] = {
        {1, std::string("\x0A", 1)},
        {2, std::string("\x0D\x02", 2)},
        {255, std::string("\x0D\xFF", 2)},
        {256, std::string("\x0E\x00\x01\x00\x00", 5)},
        {70000, std::string("\x0E\x70\x11\x01\x00", 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        NrbfWriter writer;
        writer.Header(1);
        // The array holds the string "first" and the run, so its length is one more than the
        // count.
        writer.ArraySingleString(1, c.count + 1);
        writer.ObjectString(2, "first");
        // Remembering the size before the call lets the check look at the run's bytes alone.
        const std::size_t runAt = writer.Bytes().size();
        writer.NullRun(c.count);
        EXPECT_EQ(writer.Bytes().substr(runAt), c.bytes);
        // The reader takes no array longer than the bytes after its header; a later string
        // makes room for the longest run.
        writer.ObjectString(3, std::string(static_cast<std::size_t>(c.count), 'p'));
        writer.MessageEnd();
        std::optional<NrbfMessage> message = ReadBack(writer);
        ASSERT_TRUE(message);
        const std::vector<NrbfValue>& elements = message->Root()->elements;
        ASSERT_EQ(elements.size(), static_cast<std::size_t>(c.count) + 1);
        EXPECT_FALSE(elements.front().IsNull());
        // The long string written after the run belongs to no array, so the last element must
        // still be a null.
        EXPECT_TRUE(elements.back().IsNull());
    }
}

// The length prefix of a string is a 7-bit varint: one byte up to 127, two up to 16383, ...
TEST(NrbfWriter, StringLengthPrefixGrowsBySevenBits) {
    struct Case {
        std::size_t length;
        std::string prefix;
    };
    // Each byte holds seven bits, lowest first, with the top bit set while more follow. For 128
    // the low seven bits are 0, giving 0x80, and then comes 1. The pairs 127 and 128, and 16383
    // and 16384, sit on both sides of a step. Length 0 needs an explicit size, or its zero byte
    // would be lost.
    const Case cases[] = {
        {0, std::string("\x00", 1)}, {127, "\x7F"}, {128, "\x80\x01"}, {16383, "\xFF\x7F"}, {16384, "\x80\x80\x01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const std::string text(c.length, 'n');
        NrbfWriter writer;
        writer.Header(1);
        writer.ObjectString(1, text);
        writer.MessageEnd();
        // Header (17 bytes), record code, id (4 bytes), then the prefix.
        EXPECT_EQ(writer.Bytes().substr(22, c.prefix.size()), c.prefix);
        std::optional<NrbfMessage> message = ReadBack(writer);
        ASSERT_TRUE(message);
        // The full text is compared, so a prefix that looks right but leads to a wrong length
        // would still fail.
        EXPECT_EQ(message->Root()->text, text);
    }
}

}  // namespace
}  // namespace starlane

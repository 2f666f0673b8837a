/*
 * Checks the reader of .NET binary messages in three ways: on files written by .NET, on messages
 * assembled byte by byte, and on malformed input. Both kinds of valid input go through one static
 * read call, which gives either a message or a filled-in error, and the tests then walk from the
 * root object to its members and array elements. The malformed cases live in one table; each entry
 * builds its bytes and says at which offset the reader must put the blame, and a single
 * parameterized test runs them all. A last test cuts a real save file at each possible length and
 * expects an error every time.
 */
#include "engine/storage/NrbfReader.h"

#include "NrbfTestBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

namespace starlane {
namespace {

using test::Bytes;

// A failed read is only recorded here and the empty optional is still returned, so callers must
// ASSERT_TRUE the result before they dereference it.
std::optional<NrbfMessage> ReadFile(const std::string& name) {
    std::vector<unsigned char> bytes = test::LoadTestFile(name);
    NrbfError error;
    std::optional<NrbfMessage> message = NrbfReader::Read(bytes, error);
    EXPECT_TRUE(message.has_value()) << name << ": " << error.Describe();
    return message;
}

// The result refers into the message that owns `owner`, so that message must outlive it. When the
// member is absent or holds no object, the caller gets an empty static object instead of a null
// dereference. An absent member fails right here, while one without an object shows up only in the
// caller's own checks, such as those on the element count.
const NrbfObject& ObjectOf(const NrbfObject& owner, const char* member) {
    const NrbfValue* value = owner.Member(member);
    EXPECT_NE(value, nullptr) << "no member " << member;
    static const NrbfObject none;
    return value != nullptr && value->AsObject() != nullptr ? *value->AsObject() : none;
}

// Every primitive type, as .NET's formatter writes it (tests/data/storage/all-primitives.dat).
TEST(NrbfReader, ReadsEveryPrimitiveTypeWrittenByDotNet) {
    std::optional<NrbfMessage> message = ReadFile("storage/all-primitives.dat");
    ASSERT_TRUE(message);
    const NrbfObject& root = *message->Root();
    EXPECT_EQ(root.className, "AllPrimitives");
    EXPECT_EQ(root.libraryName, "gen, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");

    // The scalars are spelled with their exact 64-bit types: unsigned for Byte, UInt16 to UInt64
    // and DateTime, signed for SByte, Int16 to Int64 and TimeSpan. Char and Decimal are compared
    // as text, and Single as a double.
    struct Expected {
        const char* member;
        NrbfPrimitiveType type;
        NrbfValue::Scalar scalar;
    };
    const Expected table[] = {
        {"aBool", NrbfPrimitiveType::Boolean, true},
        {"aByte", NrbfPrimitiveType::Byte, std::uint64_t{200}},
        {"aSByte", NrbfPrimitiveType::SByte, std::int64_t{-100}},
        {"aChar", NrbfPrimitiveType::Char, std::string("\xC3\xA9")},
        {"aDecimal", NrbfPrimitiveType::Decimal, std::string("12345.678")},
        {"aDouble", NrbfPrimitiveType::Double, -2.5e300},
        {"aInt16", NrbfPrimitiveType::Int16, std::int64_t{-12345}},
        {"aInt32", NrbfPrimitiveType::Int32, std::int64_t{-2000000000}},
        {"aInt64", NrbfPrimitiveType::Int64, std::int64_t{-9000000000000000000}},
        {"aSingle", NrbfPrimitiveType::Single, 1.5},
        // 1 day 2 h 3 min 4.005 s in 100 ns ticks.
        {"aTimeSpan", NrbfPrimitiveType::TimeSpan, std::int64_t{937840050000}},
        // 2024-02-29 13:14:15 UTC: ticks with kind Utc (1) in the top two bits.
        {"aDateTime", NrbfPrimitiveType::DateTime, (std::uint64_t{1} << 62) | 638448092550000000ull},
        {"aUInt16", NrbfPrimitiveType::UInt16, std::uint64_t{65000}},
        {"aUInt32", NrbfPrimitiveType::UInt32, std::uint64_t{4000000000u}},
        {"aUInt64", NrbfPrimitiveType::UInt64, std::uint64_t{18000000000000000000ull}},
        // Members of type Object holding a primitive: MemberPrimitiveTyped records.
        {"boxedInt", NrbfPrimitiveType::Int32, std::int64_t{42}},
        {"boxedDouble", NrbfPrimitiveType::Double, 0.25},
    };
    for (const Expected& expected : table) {
        SCOPED_TRACE(expected.member);
        const NrbfValue* value = root.Member(expected.member);
        // The ASSERT ends the whole test at the first absent member, because the next two lines
        // dereference the pointer. A wrong type or value only fails its own row.
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->PrimitiveType(), expected.type);
        EXPECT_EQ(value->GetScalar(), expected.scalar);
    }
    const NrbfValue* text = root.Member("aString");
    ASSERT_NE(text, nullptr);
    ASSERT_NE(text->AsString(), nullptr);
    EXPECT_EQ(*text->AsString(), "h\xC3\xA9llo \xE4\xB8\x96\xE7\x95\x8C");
    // A member that holds null is still found by name, so a null pointer from Member means "no
    // such member" and IsNull means "present but null".
    ASSERT_NE(root.Member("boxedNull"), nullptr);
    EXPECT_TRUE(root.Member("boxedNull")->IsNull());
}

TEST(NrbfReader, ReadsArraysAndNullRunsWrittenByDotNet) {
    std::optional<NrbfMessage> message = ReadFile("storage/arrays.dat");
    ASSERT_TRUE(message);
    const NrbfObject& root = *message->Root();

    const NrbfObject& ints = ObjectOf(root, "ints");  // ArraySinglePrimitive
    // The size is asserted before any indexing, since reading a vector past its end is undefined
    // behaviour and could hide the real failure.
    ASSERT_EQ(ints.elements.size(), 3u);
    EXPECT_EQ(ints.elements[1].AsInt32(), -2);
    EXPECT_EQ(ObjectOf(root, "bytes").elements[1].AsInteger(), 255);
    EXPECT_EQ(ObjectOf(root, "doubles").elements[1].AsFloat(), -1.0);

    // "a", ObjectNullMultiple256 of 3, "b", ObjectNull.
    const NrbfObject& fewNulls = ObjectOf(root, "fewNulls");
    // Runs are expanded to one element per null: 1 string + 3 nulls + 1 string + 1 null = 6.
    ASSERT_EQ(fewNulls.elements.size(), 6u);
    const bool nullAt[] = {false, true, true, true, false, true};
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(fewNulls.elements[i].IsNull(), nullAt[i]) << i;
    EXPECT_EQ(*fewNulls.elements[4].AsString(), "b");

    // "first", ObjectNullMultiple of 300, "last".
    const NrbfObject& manyNulls = ObjectOf(root, "manyNulls");
    // A run of 300 does not fit the one-byte count, which stops at 255, so this covers the record
    // with a four-byte count. The total is 1 + 300 + 1 = 302, and indexes 1 and 300 are the two
    // ends of the run.
    ASSERT_EQ(manyNulls.elements.size(), 302u);
    EXPECT_EQ(*manyNulls.elements[0].AsString(), "first");
    EXPECT_TRUE(manyNulls.elements[1].IsNull());
    EXPECT_TRUE(manyNulls.elements[300].IsNull());
    EXPECT_EQ(*manyNulls.elements[301].AsString(), "last");

    // ArraySingleObject: boxed primitives, a string, a null and a class instance.
    const NrbfObject& objects = ObjectOf(root, "objects");
    ASSERT_EQ(objects.elements.size(), 5u);
    EXPECT_EQ(objects.elements[0].AsInt32(), 7);
    EXPECT_EQ(*objects.elements[1].AsString(), "seven");
    EXPECT_TRUE(objects.elements[2].IsNull());
    EXPECT_EQ(objects.elements[3].AsFloat(), 7.5);
    ASSERT_NE(objects.elements[4].AsObject(), nullptr);
    EXPECT_EQ(objects.elements[4].AsObject()->Member("y")->AsInt32(), 2);

    // BinaryArray, rectangular 2 x 3, row-major.
    const NrbfObject& grid = ObjectOf(root, "grid");
    EXPECT_EQ(grid.arrayType, NrbfArrayType::Rectangular);
    EXPECT_EQ(grid.lengths, (std::vector<std::int32_t>{2, 3}));
    ASSERT_EQ(grid.elements.size(), 6u);
    // Row 1, column 1 of the grid is flat index 1 * 3 + 1 = 4.
    EXPECT_EQ(grid.elements[4].AsInt32(), 5);

    // BinaryArray, jagged: elements are arrays.
    const NrbfObject& jagged = ObjectOf(root, "jagged");
    EXPECT_EQ(jagged.arrayType, NrbfArrayType::Jagged);
    ASSERT_EQ(jagged.elements.size(), 2u);
    ASSERT_NE(jagged.elements[1].AsObject(), nullptr);
    EXPECT_EQ(jagged.elements[1].AsObject()->elements[1].AsInt32(), 3);

    // BinaryArray with a lower bound.
    const NrbfObject& offset = ObjectOf(root, "offset");
    EXPECT_EQ(offset.arrayType, NrbfArrayType::SingleOffset);
    EXPECT_EQ(offset.lowerBounds, (std::vector<std::int32_t>{5}));
    // Elements are stored from zero whatever the lower bound is, so elements[2] is the one .NET
    // code reaches with index 5 + 2 = 7.
    EXPECT_EQ(offset.elements[2].AsInt32(), 12);

    const NrbfObject& points = ObjectOf(root, "points");
    ASSERT_EQ(points.elements.size(), 3u);
    EXPECT_EQ(points.elements[1].AsObject()->Member("x")->AsInt32(), 3);
    EXPECT_TRUE(points.elements[2].IsNull());

    const NrbfObject& list = ObjectOf(root, "list");
    EXPECT_TRUE(list.systemClass);
    // The list is read as its private fields. Its count is in _size, because the _items array has
    // the length of the list's capacity and can be longer.
    EXPECT_EQ(list.Member("_size")->AsInt32(), 3);
    EXPECT_EQ(*ObjectOf(list, "_items").elements[2].AsString(), "z");
}

// Class records without member types (values as records), ClassWithId for a repeated class,
// and a system class without member types, as .NET writes them with types only where needed.
TEST(NrbfReader, ReadsClassesWithoutMemberTypesAndClassWithId) {
    std::optional<NrbfMessage> message = ReadFile("storage/without-types.dat");
    ASSERT_TRUE(message);
    const NrbfObject& root = *message->Root();
    EXPECT_EQ(root.Member("number")->AsInt32(), 5);
    const NrbfObject& first = ObjectOf(root, "first");
    const NrbfObject& second = ObjectOf(root, "second");
    EXPECT_EQ(first.className, "Holder");
    EXPECT_EQ(second.className, "Holder");
    // The repeated class record carries only an id, so its names must come from the layout of the
    // earlier record.
    EXPECT_EQ(second.libraryName, first.libraryName);
    EXPECT_EQ(first.Member("value")->AsFloat(), 1.5);
    EXPECT_EQ(*first.Member("label")->AsString(), "one");
    // The same member holds a number in `first` and a string here. That works because a class
    // without member types lets each value's own record decide its type.
    EXPECT_EQ(*second.Member("value")->AsString(), "two");
    EXPECT_TRUE(second.Member("label")->IsNull());
    const NrbfObject& pair = ObjectOf(root, "pair");
    EXPECT_TRUE(pair.systemClass);
    EXPECT_EQ(pair.Member("m_Item1")->AsInteger(), 7);
    EXPECT_EQ(*pair.Member("m_Item2")->AsString(), "seven");
}

TEST(NrbfReader, ResolvesReferencesBackwardAndForwardToTheSameObject) {
    std::optional<NrbfMessage> message = ReadFile("storage/repeated-class.dat");
    ASSERT_TRUE(message);
    const NrbfObject& root = *message->Root();
    // "again" is a MemberReference back to the string written in place for "shared".
    EXPECT_EQ(root.Member("again")->AsObject(), root.Member("shared")->AsObject());
    EXPECT_EQ(ObjectOf(root, "second").Member("x")->AsInt32(), 3);

    // By hand: a string member that references a string written later, in the next member.
    Bytes bytes;
    // The class record lists its id, name, member count and both names, then one type byte per
    // member, and last the library id 2, which the library record before it has defined.
    bytes.Header(1).U8(12).I32(2).Lps("lib");
    bytes.U8(5).I32(1).Lps("C").I32(2).Lps("early").Lps("late").U8(1).U8(1).I32(2);  // two String members
    bytes.U8(9).I32(5);                // early: MemberReference to id 5, not yet written
    bytes.U8(6).I32(5).Lps("shared");  // late: BinaryObjectString id 5
    bytes.U8(11).Raw("trailing bytes after the end are ignored");
    NrbfError error;
    // When the reader meets the reference, id 5 is still unknown, so it has to go on reading and
    // connect the member later.
    std::optional<NrbfMessage> handMade = NrbfReader::Read(bytes.Span(), error);
    ASSERT_TRUE(handMade) << error.Describe();
    const NrbfObject& c = *handMade->Root();
    ASSERT_NE(c.Member("early")->AsString(), nullptr);
    EXPECT_EQ(*c.Member("early")->AsString(), "shared");
    // The shared identity must hold for a forward reference just as for a backward one.
    EXPECT_EQ(c.Member("early")->AsObject(), c.Member("late")->AsObject());
}

TEST(NrbfReader, ReplacesInvalidUtf8AsDotNetDoes) {
    Bytes bytes;
    // The literal is split after \xFF because a hex escape takes in every hex digit that follows,
    // and the letter b would count as one. The text is 4 bytes long, with 2 of them invalid.
    bytes.Header(1)
        .U8(6)
        .I32(1)
        .Lps(
            "a\xFF"
            "b\xC3")
        .U8(11);  // a stray byte and a cut-off sequence
    NrbfError error;
    std::optional<NrbfMessage> message = NrbfReader::Read(bytes.Span(), error);
    ASSERT_TRUE(message) << error.Describe();
    // Each bad byte becomes U+FFFD, three bytes in UTF-8, so the 4 bytes read turn into 1 + 3 + 1
    // + 3 = 8.
    EXPECT_EQ(message->Root()->text,
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD");
}

// An array of records is bounded by what its records can cover, not by one byte per element: a
// list emptied by .NET keeps its capacity, and the last record of the file is then a null run
// covering more elements than there are bytes after the length.
TEST(NrbfReader, ReadsArraysLongerThanTheBytesLeftWhenNullRunsCoverThem) {
    struct Case {
        const char* name;
        int recordType;  // 16 ArraySingleObject, 17 ArraySingleString, 7 BinaryArray
        std::int32_t length;
        std::function<void(Bytes&)> elements;
    };
    // In the first case 3 bytes follow the length, the run's 2 and the end record, yet the array
    // has 4 elements. In the third, a five-byte run covers 1000000 elements, which stays under the
    // limit of 1048576 that the reader sets for all arrays of a message together.
    const Case cases[] = {
        {"empty list of capacity 4", 17, 4, [](Bytes& b) { b.U8(13).U8(4); }},
        {"two short runs", 16, 510, [](Bytes& b) { b.U8(13).U8(255).U8(13).U8(255); }},
        {"one long run", 17, 1000000, [](Bytes& b) { b.U8(14).I32(1000000); }},
        {"a jagged array of one long run", 7, 70000, [](Bytes& b) { b.U8(14).I32(70000); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes;
        bytes.Header(1).U8(c.recordType).I32(1);
        // A BinaryArray has its kind and rank before the length and its element type after it, so
        // the two extra parts are written on either side of the shared length field.
        if (c.recordType == 7) bytes.U8(1).I32(1);  // jagged, rank 1
        bytes.I32(c.length);
        if (c.recordType == 7) bytes.U8(2);  // elements of type Object
        c.elements(bytes);
        bytes.U8(11);
        NrbfError error;
        std::optional<NrbfMessage> message = NrbfReader::Read(bytes.Span(), error);
        ASSERT_TRUE(message) << error.Describe();
        ASSERT_EQ(message->Root()->elements.size(), static_cast<std::size_t>(c.length));
        // A null in the last place shows that the runs filled the array up to its end.
        EXPECT_TRUE(message->Root()->elements.back().IsNull());
    }
}

// Each kind of malformed or hostile input, with the error it must give and the byte it must name.
struct HostileCase {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits and underscores only.
    const char* name;
    // Builds the bytes and sets `at` to the offset the error must name.
    std::function<Bytes(std::size_t& at)> build;
    // Needs to be only a part of the error text, so the wording around it can change without
    // breaking the case.
    const char* error;
};

// A class "C" with one member of the given binary type (no additional information), library 2.
Bytes ClassWithOneMember(int binaryType, std::int32_t id = 1) {
    Bytes bytes;
    bytes.Header(1).U8(12).I32(2).Lps("lib");
    bytes.U8(5).I32(id).Lps("C").I32(1).Lps("m").U8(binaryType).I32(2);
    return bytes;
}

// A case that takes `at` from Size() does so before it appends the faulty part, so the offset
// names the first byte of that part. Moving that line below the append would make the case expect
// a wrong offset.
const HostileCase HostileCases[] = {
    {"Empty",
     [](std::size_t& at) {
         at = 0;
         return Bytes();
     },
     "truncated"},
    {"NotAMessage",
     [](std::size_t& at) {
         // A message must begin with record code 0, and the letter P is already something else, so
         // the fault is at the very first byte.
         at = 0;
         return Bytes().Raw("PK\x03\x04 zip file");
     },
     "not a binary message"},
    {"UnknownVersion",
     [](std::size_t& at) {
         // The record code is byte 0, the root id bytes 1 to 4 and the header id bytes 5 to 8, so
         // the major version starts at byte 9.
         at = 9;
         return Bytes().U8(0).I32(1).I32(-1).I32(2).I32(0);
     },
     "unsupported format version 2.0"},
    {"NoMessageEnd",
     [](std::size_t& at) {
         Bytes bytes;
         bytes.Header().U8(6).I32(1).Lps("x");
         // Nothing is wrong with the string record itself, so the error points at the end of the
         // input, where the next record should have begun.
         at = bytes.Size();
         return bytes;
     },
     "without a MessageEnd"},
    {"StringLongerThanTheRest",
     [](std::size_t& at) {
         Bytes bytes;
         bytes.Header().U8(6).I32(1);
         at = bytes.Size();
         // The low seven bits of 0xE8 give 104 and the second byte adds 7 * 128 = 896, together
         // 1000. The 3 bytes left are counted after the prefix, while the offset is that of the
         // prefix's first byte.
         return bytes.U8(0xE8).U8(0x07).Raw("abc");  // length 1000
     },
     "string length 1000 is larger than the 3 bytes left"},
    {"StringLengthOfSixBytes",
     [](std::size_t& at) {
         Bytes bytes;
         bytes.Header().U8(6).I32(1);
         at = bytes.Size();
         // Five bytes in a row ask for another one to follow, but five groups of seven bits
         // already hold more than 31 bits.
         return bytes.Raw("\xFF\xFF\xFF\xFF\xFF\x01");
     },
     "does not fit 31 bits"},
    {"ArrayLongerThanTheRest",
     [](std::size_t& at) {
         Bytes bytes;
         bytes.Header().U8(17).I32(1);
         at = bytes.Size();
         // One byte can stand for a single null at most, so the length is refused from the count
         // of bytes left.
         return bytes.I32(1000000000).U8(10);
     },
     "array of 1000000000 elements is more than the 1 bytes left can cover"},
    {"ArrayLongerThanItsNullRunsCanCover",
     [](std::size_t& at) {
         Bytes bytes;
         bytes.Header().U8(17).I32(1);
         at = bytes.Size();
         return bytes.I32(257).U8(13).U8(255).U8(11);  // 3 bytes cover at most 256 elements
     },
     "array of 257 elements is more than the 3 bytes left can cover"},
    {"ArraysTogetherOverTheElementBudget",
     [](std::size_t& at) {
         Bytes bytes;
         // Each array is within the limit alone, but 600000 + 600000 = 1200000 is over 1048576, so
         // the second must fail. The 5 added to the offset skips its record code and id and lands
         // on its length.
         bytes.Header().U8(16).I32(1).I32(600000).U8(14).I32(600000);
         at = bytes.Size() + 5;
         return bytes.U8(17).I32(2).I32(600000).U8(14).I32(600000).U8(11);
     },
     "array of 600000 elements is more than the 1048576 a message may hold in arrays"},
    {"PrimitiveArrayLongerThanTheRest",
     [](std::size_t& at) {
         Bytes bytes;
         bytes.Header().U8(15).I32(1);
         at = bytes.Size();
         // The length comes before the type byte, yet it can be judged only with the type known:
         // 100 * 8 = 800 bytes are needed. The error still points back at the length.
         return bytes.I32(100).U8(9).I32(0).I32(0).U8(11);  // 100 Int64 in 9 bytes
     },
     "array length 100 of Int64 does not fit"},
    {"NegativeArrayLength",
     [](std::size_t& at) {
         Bytes bytes;
         bytes.Header().U8(16).I32(1);
         at = bytes.Size();
         return bytes.I32(-1).U8(11);
     },
     "is negative"},
    {"MemberCountLargerThanTheRest",
     [](std::size_t& at) {
         Bytes bytes;
         bytes.Header().U8(4).I32(1).Lps("C");
         at = bytes.Size();
         return bytes.I32(100000).Lps("m").U8(11);
     },
     "member count 100000 is larger than"},
    {"HugeRectangularArray",
     [](std::size_t& at) {
         Bytes bytes;
         bytes.Header().U8(7).I32(1).U8(2);
         // The expected offset is that of the rank field, ahead of both lengths. The product needs
         // 1600 * 4 = 6400 bytes, and only 60 + 1 are there.
         at = bytes.Size();
         // Each length fits the bytes left, their product (1600 Int32) does not.
         return bytes.I32(2).I32(40).I32(40).U8(0).U8(8).Raw(std::string(60, '\0')).U8(11);
     },
     "array of 1600 elements is larger than the 61 bytes left"},
    {"ArrayRankZero",
     [](std::size_t& at) {
         Bytes bytes;
         bytes.Header().U8(7).I32(1).U8(0);
         at = bytes.Size();
         return bytes.I32(0).U8(11);
     },
     "rank 0 is outside"},
    {"NullRunPastTheArrayEnd",
     [](std::size_t& at) {
         Bytes bytes;
         bytes.Header().U8(17).I32(1).I32(2);
         // The length of 2 passes the check against the bytes left, so the fault is found only
         // when the run itself is read, and its record code is the byte to name.
         at = bytes.Size();
         return bytes.U8(13).U8(3).U8(11);
     },
     "null run of 3 covers more than the 2 elements left"},
    {"NullRunAsAMember",
     [](std::size_t& at) {
         Bytes bytes = ClassWithOneMember(1);
         // A member takes exactly one value, so a record that stands for several nulls has no
         // meaning here, even though a single null would do.
         at = bytes.Size();
         return bytes.U8(14).I32(2).U8(11);
     },
     "ObjectNullMultiple (code 14) outside an array"},
    {"DanglingReference",
     [](std::size_t& at) {
         Bytes bytes = ClassWithOneMember(1);
         // An unknown id may still be defined by a later record, so this can be judged only after
         // the rest is read. The error must nevertheless name the reference, not the end of the
         // message.
         at = bytes.Size();
         return bytes.U8(9).I32(7).U8(11);
     },
     "reference to id 7, which no object has"},
    {"DuplicateId",
     [](std::size_t& at) {
         Bytes bytes;
         bytes.Header().U8(6).I32(1).Lps("a");
         // The first string starts right after the 17-byte header, which gives the "byte 17" in
         // the text. The offset is that of the second record, at 17 + 7 = 24.
         at = bytes.Size();
         return bytes.U8(6).I32(1).Lps("b").U8(11);
     },
     "id 1 is used twice (first by the record at byte 17)"},
    {"ReferenceCycle",
     [](std::size_t& at) {
         Bytes bytes = ClassWithOneMember(2);  // C#1.m : Object
         bytes.U8(9).I32(3);                   // -> object 3
         bytes.U8(1).I32(3).I32(1);            // object 3: ClassWithId, layout of C
         // The blame falls on the reference that closes the loop, not on the one that opens it.
         // Here that is byte 44 + 5 + 9 = 58.
         at = bytes.Size();
         return bytes.U8(9).I32(1).U8(11);  // 3.m -> object 1
     },
     "reference cycle: object id 3 leads back to object id 1"},
    {"NestedTooDeep",
     [](std::size_t& at) {
         Bytes bytes;
         bytes.Header();
         // Depth 64 is allowed, so the 65th array is the first at fault. With 9 bytes per record
         // it starts at 17 + 64 * 9 = 593. The error text below spells out 64, so it has to change
         // together with MaxDepth.
         for (int i = 1; i <= NrbfReader::MaxDepth + 1; ++i) {
             if (i == NrbfReader::MaxDepth + 1) at = bytes.Size();
             bytes.U8(16).I32(i).I32(1);  // an object array holding the next one in place
         }
         return bytes;
     },
     "objects nested deeper than 64"},
    {"RemotingMessage",
     [](std::size_t& at) {
         Bytes bytes;
         bytes.Header();
         at = bytes.Size();
         return bytes.U8(21).I32(0).U8(11);
     },
     "remoting message"},
    {"UnknownRecord",
     [](std::size_t& at) {
         Bytes bytes;
         bytes.Header();
         at = bytes.Size();
         return bytes.U8(0x30).U8(11);
     },
     "unknown record (code 48) cannot stand at the top level"},
    {"UnknownLibrary",
     [](std::size_t& at) {
         Bytes bytes;
         bytes.Header().U8(5).I32(1).Lps("C").I32(0);
         // With no members there are no names or types to write, and the library id follows the
         // member count directly.
         at = bytes.Size();
         return bytes.I32(9).U8(11);
     },
     "library id 9 has no BinaryLibrary record before it"},
    {"ClassWithIdWithoutItsClass",
     [](std::size_t& at) {
         Bytes bytes;
         bytes.Header().U8(1).I32(1);
         // The object's own id comes first and is fine; the offset is that of the class id after
         // it.
         at = bytes.Size();
         return bytes.I32(5).U8(11);
     },
     "ClassWithId refers to class id 5, which no earlier class record has"},
    {"RootWithoutObject",
     [](std::size_t& at) {
         // The root id sits right behind the header's record code. Whether an object has that id
         // is known only after reading on, but the error goes back to the header.
         at = 1;
         return Bytes().Header(5).U8(6).I32(1).Lps("a").U8(11);
     },
     "root id 5, which no object has"},
    {"UnknownPrimitiveType",
     [](std::size_t& at) {
         Bytes bytes;
         bytes.Header().U8(4).I32(1).Lps("C").I32(1).Lps("m").U8(0);
         // The byte before says that the member is a primitive, and this one, which should say
         // which primitive, is the one at fault.
         at = bytes.Size();
         return bytes.U8(4).U8(11);
     },
     "unknown primitive type 4"},
    {"TruncatedMemberValue",
     [](std::size_t& at) {
         Bytes bytes;
         bytes.Header().U8(4).I32(1).Lps("C").I32(1).Lps("m").U8(0).U8(8);
         at = bytes.Size();
         return bytes.U8(1).U8(2);  // two of the Int32's four bytes
     },
     "truncated: Int32 needs 4 bytes, 2 left"},
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in its output
// instead of the raw bytes of the struct.
void PrintTo(const HostileCase& hostile, std::ostream* out) { *out << hostile.name; }

class NrbfReaderHostile : public testing::TestWithParam<HostileCase> {};

TEST_P(NrbfReaderHostile, FailsWithTheFaultAndItsOffset) {
    std::size_t at = 0;
    // The build call also fills in `at`, so it must run before the offset is compared.
    Bytes bytes = GetParam().build(at);
    NrbfError error;
    std::optional<NrbfMessage> message = NrbfReader::Read(bytes.Span(), error);
    ASSERT_FALSE(message.has_value());
    EXPECT_NE(error.text.find(GetParam().error), std::string::npos) << error.Describe();
    // The offset must match exactly, while the text needs only to contain the expected part.
    EXPECT_EQ(error.offset, at) << error.Describe();
}

INSTANTIATE_TEST_SUITE_P(Cases, NrbfReaderHostile, testing::ValuesIn(HostileCases),
                         [](const testing::TestParamInfo<HostileCase>& test) { return test.param.name; });

// A save file cut short anywhere is an error at or before the cut, never a crash.
TEST(NrbfReader, EveryTruncationOfASaveFileIsAnError) {
    std::vector<unsigned char> bytes = test::LoadTestFile("save/shared-string.dat");
    // Without this check an empty file would give a loop with no rounds and a test that passes
    // without testing anything.
    ASSERT_FALSE(bytes.empty());
    // The full length is left out, as the whole file is valid. The file must end with its end
    // record: bytes after that are ignored, so a cut among them would still read well.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        NrbfError error;
        std::optional<NrbfMessage> message = NrbfReader::Read(std::span(bytes.data(), size), error);
        ASSERT_FALSE(message.has_value()) << "cut at " << size;
        EXPECT_LE(error.offset, size);
        EXPECT_FALSE(error.text.empty());
    }
}

}  // namespace
}  // namespace starlane

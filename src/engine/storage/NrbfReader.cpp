/*
 * Parses a binary object message into an NrbfMessage in one forward pass, followed by checks on
 * the whole graph. Parse reads the header, then top-level records until MessageEnd; ReadObject
 * hands each object record to its reader, and nested values come back to it through
 * ReadValueRecord. References are kept as ids until everything is read, then turned into pointers,
 * and only then can cycles be searched for. Position, nesting depth, element budget, class layouts
 * and used ids are shared parser state, so a parser serves one message. Any failure throws to
 * NrbfReader::Read.
 */
#include "engine/storage/NrbfReader.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Utf8.h"

namespace starlane {

namespace {

// Thrown inside the parser only; Read() turns it into an NrbfError.
struct ParseFailure {
    NrbfError error;
};

// Which extra field is filled depends on type: primitiveType for Primitive and PrimitiveArray,
// className for SystemClass and Class. For the other types both keep their defaults.
struct MemberType {
    NrbfBinaryType type = NrbfBinaryType::Object;
    NrbfPrimitiveType primitiveType = NrbfPrimitiveType::None;
    std::string className;
};

// What a class record says about its members; ClassWithId reuses it by the class's object id.
struct ClassLayout {
    std::string name;
    std::string libraryName;
    bool systemClass = false;
    bool hasTypes = false;
    std::vector<std::string> memberNames;
    // Runs parallel to memberNames when hasTypes is set and stays empty otherwise, so test
    // hasTypes before indexing it.
    std::vector<MemberType> memberTypes;
};

// The most elements of an array of records that `left` bytes can cover: one per ObjectNull byte,
// up to 255 per two-byte ObjectNullMultiple256, any count in the five bytes of an ObjectNullMultiple.
std::size_t CoverableElements(std::size_t left) {
    // A run record is one code byte plus a four-byte count, so from 5 bytes on the only limit is
    // the largest count. Below that, 3 bytes cover 256 elements: 255 by a two-byte run and 1 by a
    // single null.
    if (left >= 5) return static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
    return 255 * (left / 2) + left % 2;
}

// Smallest number of bytes one raw value of the type takes; 0 for Null.
std::size_t MinimumSize(NrbfPrimitiveType type) {
    switch (type) {
        case NrbfPrimitiveType::Boolean:
        case NrbfPrimitiveType::Byte:
        case NrbfPrimitiveType::SByte:
        case NrbfPrimitiveType::Char:
        case NrbfPrimitiveType::Decimal:
        case NrbfPrimitiveType::String:
            // Decimal and String start with a length prefix of at least one byte, and a Char takes
            // one byte when it is ASCII.
            return 1;
        case NrbfPrimitiveType::Int16:
        case NrbfPrimitiveType::UInt16:
            return 2;
        case NrbfPrimitiveType::Int32:
        case NrbfPrimitiveType::UInt32:
        case NrbfPrimitiveType::Single:
            return 4;
        case NrbfPrimitiveType::Int64:
        case NrbfPrimitiveType::UInt64:
        case NrbfPrimitiveType::Double:
        case NrbfPrimitiveType::TimeSpan:
        case NrbfPrimitiveType::DateTime:
            return 8;
        default:
            return 0;
    }
}

// The bytes as text; invalid UTF-8 becomes U+FFFD, byte by byte, as .NET's decoder does.
std::string SanitizedUtf8(const std::uint8_t* data, std::size_t size) {
    return Utf8::Repaired(std::string_view(reinterpret_cast<const char*>(data), size));
}

std::string RecordName(std::uint8_t code) {
    std::string name = IsKnownRecordType(code) ? std::string(RecordTypeName(static_cast<NrbfRecordType>(code)))
                                               : std::string("unknown record");
    return name + " (code " + std::to_string(code) + ")";
}

}  // namespace

// The parser of one message. Named (not anonymous) so that the model classes can befriend it.
class NrbfReaderParser {
public:
    explicit NrbfReaderParser(std::span<const std::uint8_t> input) : bytes(input) {}

    // Drives the whole parse. Reading stops at MessageEnd, so bytes after it are not looked at.
    // References must be resolved before the cycle check, which follows the object pointers that
    // this fills in.
    NrbfMessage Parse() {
        ReadHeader();
        for (;;) {
            const std::size_t at = pos;
            if (Left() == 0) Fail(pos, "the message ends without a MessageEnd record");
            const std::uint8_t code = U8("record type");
            if (code == static_cast<std::uint8_t>(NrbfRecordType::MessageEnd)) break;
            if (code == static_cast<std::uint8_t>(NrbfRecordType::BinaryLibrary)) {
                ReadLibrary(at);
                continue;
            }
            if (code == static_cast<std::uint8_t>(NrbfRecordType::MethodCall) ||
                code == static_cast<std::uint8_t>(NrbfRecordType::MethodReturn)) {
                Fail(at, RecordName(code) + ": a remoting message, not a stored object graph");
            }
            if (!IsObjectRecord(code)) Fail(at, RecordName(code) + " cannot stand at the top level of a message");
            ReadObject(code, at);
        }
        ResolveReferences();
        RejectCycles();
        if (message.Find(message.rootId) == nullptr) {
            // Offset 1 is where the root id stands, right after the header's one-byte record code.
            // The check waits until the end because the root object may be any record of the
            // message.
            Fail(1, "the header names root id " + std::to_string(message.rootId) + ", which no object has");
        }
        // The message is a member and cannot be copied, so it has to be moved out explicitly. The
        // parser is spent afterwards.
        return std::move(message);
    }

private:
    // Only a view: the caller's bytes must stay alive during the parse. Text is copied into the
    // objects, so the finished message no longer needs them.
    std::span<const std::uint8_t> bytes;
    std::size_t pos = 0;
    int depth = 0;
    // Elements that arrays of records may still hold (see NrbfReader::MaxRecordElements).
    std::size_t recordElementsLeft = NrbfReader::MaxRecordElements;
    NrbfMessage message;
    // Keyed by the object id of the class record that spelled the layout out. Objects made by
    // ClassWithId add no entry, so their ids cannot serve as a metadata id.
    std::unordered_map<std::int32_t, ClassLayout> layouts;
    // Where each id (object or library) was defined, to name both places of a duplicate.
    std::unordered_map<std::int32_t, std::size_t> idOffsets;

    // Being noreturn, it can end a function or a switch branch that would otherwise owe a value.
    // The offset should name the field at fault, which is why readers save pos before reading.
    [[noreturn]] static void Fail(std::size_t at, std::string text) { throw ParseFailure{{at, std::move(text)}}; }

    // The subtraction is unsigned, so pos must never pass the end; otherwise the result would wrap
    // to a huge number and defeat the bounds checks built on it. Check first, then advance.
    std::size_t Left() const { return bytes.size() - pos; }

    void Need(std::size_t count, const char* what) const {
        // Comparing with the bytes left, instead of adding count to pos, keeps a very large count
        // from overflowing the sum.
        if (count > Left()) {
            Fail(pos, std::string("truncated: ") + what + " needs " + std::to_string(count) + " bytes, " +
                          std::to_string(Left()) + " left");
        }
    }

    template <typename T>
    T Raw(const char* what) {
        Need(sizeof(T), what);
        T value;
        // Fields follow each other without padding, so the address may not be aligned for T;
        // copying avoids a misaligned read. The bytes 2A 00 00 00 give the Int32 42.
        std::memcpy(&value, bytes.data() + pos, sizeof(T));  // the format and our targets are little-endian
        pos += sizeof(T);
        return value;
    }

    std::uint8_t U8(const char* what) { return Raw<std::uint8_t>(what); }
    std::int32_t I32(const char* what) { return Raw<std::int32_t>(what); }

    // A count that must be zero or more and no larger than the bytes left times `minimumBytes`.
    std::int32_t Count(const char* what, std::size_t minimumBytes) {
        const std::size_t at = pos;
        const std::int32_t count = I32(what);
        if (count < 0) Fail(at, std::string(what) + " is negative (" + std::to_string(count) + ")");
        // Measured after the count's own four bytes are consumed. With 10 bytes left and a minimum
        // of 1, a count of 10 passes and 11 fails, so the caller can reserve memory for the
        // result.
        const std::size_t bound = minimumBytes == 0 ? Left() : Left() / minimumBytes;
        if (static_cast<std::size_t>(count) > bound) {
            Fail(at, std::string(what) + " " + std::to_string(count) + " is larger than the " + std::to_string(Left()) +
                         " bytes left");
        }
        return count;
    }

    // A count that must be zero or more; its bound is the caller's to check.
    std::int32_t NonNegative(const char* what) {
        const std::size_t at = pos;
        const std::int32_t count = I32(what);
        if (count < 0) Fail(at, std::string(what) + " is negative (" + std::to_string(count) + ")");
        return count;
    }

    // LengthPrefixedString: a 7-bit varint byte count (1 to 5 bytes), then UTF-8.
    std::string Lps(const char* what) {
        const std::size_t at = pos;
        std::uint32_t length = 0;
        for (int i = 0;; ++i) {
            const std::uint8_t b = U8(what);
            // Four bytes have supplied 28 bits, so the fifth may add only 3 more. The mask also
            // covers the continuation bit, which ends the loop here at the latest and keeps the
            // shift at 28 or less.
            if (i == 4 && (b & 0xF8u) != 0) Fail(at, std::string(what) + ": string length does not fit 31 bits");
            // The low seven bits come first: the bytes AC 02 give 0x2C + (2 << 7) = 44 + 256 =
            // 300.
            length |= static_cast<std::uint32_t>(b & 0x7Fu) << (7 * i);
            if ((b & 0x80u) == 0) break;
        }
        if (length > Left()) {
            Fail(at, std::string(what) + ": string length " + std::to_string(length) + " is larger than the " +
                         std::to_string(Left()) + " bytes left");
        }
        std::string text = SanitizedUtf8(bytes.data() + pos, length);
        // Advances by the stored length, not by text.size(): repairing can lengthen the text, as
        // U+FFFD takes three bytes in place of one.
        pos += length;
        return text;
    }

    NrbfPrimitiveType PrimitiveTypeByte(const char* what) {
        const std::size_t at = pos;
        const std::uint8_t code = U8(what);
        if (!IsKnownPrimitiveType(code))
            Fail(at, std::string(what) + ": unknown primitive type " + std::to_string(code));
        return static_cast<NrbfPrimitiveType>(code);
    }

    // The records that define an object with an id of its own. ReadObject has a case for each of
    // them; keep both switches in step, or a code accepted here ends there as not an object
    // record.
    static bool IsObjectRecord(std::uint8_t code) {
        switch (static_cast<NrbfRecordType>(code)) {
            case NrbfRecordType::ClassWithId:
            case NrbfRecordType::SystemClassWithMembers:
            case NrbfRecordType::ClassWithMembers:
            case NrbfRecordType::SystemClassWithMembersAndTypes:
            case NrbfRecordType::ClassWithMembersAndTypes:
            case NrbfRecordType::BinaryObjectString:
            case NrbfRecordType::BinaryArray:
            case NrbfRecordType::ArraySinglePrimitive:
            case NrbfRecordType::ArraySingleObject:
            case NrbfRecordType::ArraySingleString:
                return true;
            default:
                return false;
        }
    }

    // Consumes 17 bytes: the record code and four Int32 fields. The root id is only stored here,
    // since no object exists yet; the header id is read to step over it.
    void ReadHeader() {
        const std::uint8_t code = U8("header record type");
        if (code != 0) {
            Fail(0, "not a binary message: the first record is " + RecordName(code) +
                        ", expected SerializedStreamHeader (code 0)");
        }
        message.rootId = I32("header root id");
        I32("header id");
        const std::size_t versionAt = pos;
        const std::int32_t major = I32("header major version");
        const std::int32_t minor = I32("header minor version");
        if (major != 1 || minor != 0) {
            Fail(versionAt, "unsupported format version " + std::to_string(major) + "." + std::to_string(minor) +
                                ", expected 1.0");
        }
    }

    void ClaimId(std::int32_t id, std::size_t at) {
        // emplace leaves an existing entry alone, so on a duplicate it->second still holds the
        // first record's offset for the error text. Libraries and objects draw on the same set of
        // ids.
        auto [it, added] = idOffsets.emplace(id, at);
        if (!added) {
            Fail(at, "id " + std::to_string(id) + " is used twice (first by the record at byte " +
                         std::to_string(it->second) + ")");
        }
    }

    // The id is claimed before the name is stored, so a repeated library id fails instead of
    // quietly keeping the first name. Called both from the top level and from between values.
    void ReadLibrary(std::size_t at) {
        const std::int32_t id = I32("library id");
        std::string name = Lps("library name");
        ClaimId(id, at);
        message.libraries.emplace(id, std::move(name));
    }

    std::string LibraryName(std::size_t at, std::int32_t id) const {
        auto it = message.libraries.find(id);
        if (it == message.libraries.end()) {
            Fail(at, "library id " + std::to_string(id) + " has no BinaryLibrary record before it");
        }
        return it->second;
    }

    // Registers an object in the message under its id. Readers of classes and arrays call it
    // before reading their contents, which puts a parent ahead of its nested objects in the list.
    // The returned pointer stays valid while the list grows, because the list holds pointers and
    // the object itself does not move.
    NrbfObject* NewObject(NrbfObjectKind kind, std::int32_t id, std::size_t at) {
        ClaimId(id, at);
        auto object = std::make_unique<NrbfObject>();
        object->kind = kind;
        object->id = id;
        object->offset = at;
        NrbfObject* raw = object.get();
        message.objects.push_back(std::move(object));
        message.byId.emplace(id, raw);
        return raw;
    }

    // Reads the object record whose code byte (at `at`) has just been read.
    NrbfObject* ReadObject(std::uint8_t code, std::size_t at) {
        // Nested objects recurse through ReadMembers or ReadRecordElements and ReadValueRecord
        // back to here, so this limit bounds the call stack. A failure skips the decrement below,
        // which does no harm since the parser is then abandoned.
        if (++depth > NrbfReader::MaxDepth) {
            Fail(at, "objects nested deeper than " + std::to_string(NrbfReader::MaxDepth));
        }
        NrbfObject* object = nullptr;
        switch (static_cast<NrbfRecordType>(code)) {
            case NrbfRecordType::ClassWithId:
                object = ReadClassWithId(at);
                break;
            case NrbfRecordType::SystemClassWithMembers:
                object = ReadClass(at, true, false);
                break;
            case NrbfRecordType::ClassWithMembers:
                object = ReadClass(at, false, false);
                break;
            case NrbfRecordType::SystemClassWithMembersAndTypes:
                object = ReadClass(at, true, true);
                break;
            case NrbfRecordType::ClassWithMembersAndTypes:
                object = ReadClass(at, false, true);
                break;
            case NrbfRecordType::BinaryObjectString: {
                const std::int32_t id = I32("string object id");
                std::string text = Lps("string value");
                object = NewObject(NrbfObjectKind::String, id, at);
                object->text = std::move(text);
                break;
            }
            case NrbfRecordType::BinaryArray:
                object = ReadBinaryArray(at);
                break;
            case NrbfRecordType::ArraySinglePrimitive:
                object = ReadArraySinglePrimitive(at);
                break;
            case NrbfRecordType::ArraySingleObject:
                object = ReadArraySingle(at, NrbfBinaryType::Object);
                break;
            case NrbfRecordType::ArraySingleString:
                object = ReadArraySingle(at, NrbfBinaryType::String);
                break;
            default:
                Fail(at, RecordName(code) + " is not an object record");
        }
        --depth;
        return object;
    }

    // Reads what follows a type code, which for several types is nothing at all. Class members and
    // BinaryArray elements share this layout.
    MemberType ReadAdditionalInfo(NrbfBinaryType type) {
        MemberType info;
        info.type = type;
        switch (type) {
            case NrbfBinaryType::Primitive:
            case NrbfBinaryType::PrimitiveArray:
                info.primitiveType = PrimitiveTypeByte("member primitive type");
                break;
            case NrbfBinaryType::SystemClass:
                info.className = Lps("member class name");
                break;
            case NrbfBinaryType::Class:
                info.className = Lps("member class name");
                I32("member class library id");  // the library may be written later, before the object
                break;
            default:
                break;
        }
        return info;
    }

    // Reads a class record that spells out its own layout, then the values of its first instance.
    // Without type information the members keep the type Object, and each value is read as a
    // record.
    NrbfObject* ReadClass(std::size_t at, bool systemClass, bool hasTypes) {
        ClassLayout layout;
        layout.systemClass = systemClass;
        layout.hasTypes = hasTypes;
        const std::int32_t id = I32("class object id");
        layout.name = Lps("class name");
        // Each member name takes at least its length byte, hence a minimum of 1.
        const std::int32_t memberCount = Count("member count", 1);
        layout.memberNames.reserve(static_cast<std::size_t>(memberCount));
        for (std::int32_t i = 0; i < memberCount; ++i) layout.memberNames.push_back(Lps("member name"));
        if (hasTypes) {
            Need(static_cast<std::size_t>(memberCount), "member types");
            std::vector<NrbfBinaryType> types;
            types.reserve(static_cast<std::size_t>(memberCount));
            // The type codes form one block and their extra data a second one, so the two loops
            // cannot be merged. For an Int32 and a String member the bytes are both type codes,
            // then a single primitive type byte for the first.
            for (std::int32_t i = 0; i < memberCount; ++i) {
                const std::size_t typeAt = pos;
                const std::uint8_t code = U8("member type");
                if (!IsKnownBinaryType(code)) Fail(typeAt, "unknown member type " + std::to_string(code));
                types.push_back(static_cast<NrbfBinaryType>(code));
            }
            layout.memberTypes.reserve(types.size());
            for (NrbfBinaryType type : types) layout.memberTypes.push_back(ReadAdditionalInfo(type));
        }
        if (!systemClass) {
            const std::size_t libraryAt = pos;
            // Unlike the library id inside a member's type, this one is looked up at once, so its
            // BinaryLibrary record must already have been read.
            layout.libraryName = LibraryName(libraryAt, I32("class library id"));
        }
        NrbfObject* object = NewObject(NrbfObjectKind::Class, id, at);
        // Stored before the members are read, because a nested object may be a ClassWithId of this
        // same class, as in a chain of nodes. The reference survives layouts added by nested
        // classes: an unordered_map does not move its elements when it grows. NewObject has
        // already ruled out a duplicate id.
        const ClassLayout& stored = layouts.emplace(id, std::move(layout)).first->second;
        ReadMembers(*object, stored);
        return object;
    }

    // Reads an instance whose names and types were given by an earlier class record, so only two
    // ids stand before the values.
    NrbfObject* ReadClassWithId(std::size_t at) {
        const std::int32_t id = I32("class object id");
        const std::size_t metadataAt = pos;
        const std::int32_t metadataId = I32("class metadata id");
        auto it = layouts.find(metadataId);
        if (it == layouts.end()) {
            Fail(metadataAt, "ClassWithId refers to class id " + std::to_string(metadataId) +
                                 ", which no earlier class record has");
        }
        NrbfObject* object = NewObject(NrbfObjectKind::Class, id, at);
        ReadMembers(*object, it->second);
        return object;
    }

    // Fills an object from a layout, reading values in the layout's order. A wrong type here would
    // shift every later read, since values carry no member names.
    void ReadMembers(NrbfObject& object, const ClassLayout& layout) {
        object.className = layout.name;
        object.libraryName = layout.libraryName;
        object.systemClass = layout.systemClass;
        object.members.reserve(layout.memberNames.size());
        for (std::size_t i = 0; i < layout.memberNames.size(); ++i) {
            NrbfMember member;
            member.name = layout.memberNames[i];
            if (layout.hasTypes) {
                const MemberType& type = layout.memberTypes[i];
                member.type = type.type;
                member.primitiveType = type.primitiveType;
                member.typeClassName = type.className;
            }
            // Only Primitive members are stored raw, with no record code in front. Every other
            // member, strings and primitive arrays included, begins with a record.
            if (member.type == NrbfBinaryType::Primitive) {
                member.value = ReadPrimitive(member.primitiveType);
            } else {
                // Required by the call but not used: runs are refused here, so a null fills
                // exactly one member.
                std::int32_t nullCount = 0;
                member.value = ReadValueRecord(false, nullCount);
            }
            object.members.push_back(std::move(member));
        }
    }

    // One raw value of a primitive type, without a record code.
    NrbfValue ReadPrimitive(NrbfPrimitiveType type) {
        const std::size_t at = pos;
        NrbfValue value;
        // Integers are widened to 64 bits with their signedness kept, and Single becomes a double.
        // TimeSpan and DateTime keep their raw 64 bits, so splitting or scaling them is left to
        // the reader of the value.
        switch (type) {
            case NrbfPrimitiveType::Boolean:
                value = NrbfValue::MakePrimitive(type, U8("Boolean") != 0);
                break;
            case NrbfPrimitiveType::Byte:
                value = NrbfValue::MakePrimitive(type, std::uint64_t{U8("Byte")});
                break;
            case NrbfPrimitiveType::SByte:
                value = NrbfValue::MakePrimitive(type, std::int64_t{Raw<std::int8_t>("SByte")});
                break;
            case NrbfPrimitiveType::Int16:
                value = NrbfValue::MakePrimitive(type, std::int64_t{Raw<std::int16_t>("Int16")});
                break;
            case NrbfPrimitiveType::Int32:
                value = NrbfValue::MakePrimitive(type, std::int64_t{I32("Int32")});
                break;
            case NrbfPrimitiveType::Int64:
            case NrbfPrimitiveType::TimeSpan:
                value = NrbfValue::MakePrimitive(type, Raw<std::int64_t>("Int64"));
                break;
            case NrbfPrimitiveType::UInt16:
                value = NrbfValue::MakePrimitive(type, std::uint64_t{Raw<std::uint16_t>("UInt16")});
                break;
            case NrbfPrimitiveType::UInt32:
                value = NrbfValue::MakePrimitive(type, std::uint64_t{Raw<std::uint32_t>("UInt32")});
                break;
            case NrbfPrimitiveType::UInt64:
            case NrbfPrimitiveType::DateTime:
                value = NrbfValue::MakePrimitive(type, Raw<std::uint64_t>("UInt64"));
                break;
            case NrbfPrimitiveType::Single:
                value = NrbfValue::MakePrimitive(type, double{Raw<float>("Single")});
                break;
            case NrbfPrimitiveType::Double:
                value = NrbfValue::MakePrimitive(type, Raw<double>("Double"));
                break;
            case NrbfPrimitiveType::Char: {
                // Reports a message that ends here as truncated; without it the empty rest would
                // be called an invalid character.
                Need(1, "Char");
                const std::size_t length =
                    Utf8::SequenceLength(std::string_view(reinterpret_cast<const char*>(bytes.data() + pos), Left()));
                if (length == 0) Fail(at, "Char is not a valid UTF-8 character");
                value = NrbfValue::MakePrimitive(
                    type, std::string(reinterpret_cast<const char*>(bytes.data() + pos), length));
                // A Char takes as many bytes as its UTF-8 form needs, so the advance depends on
                // the character: 1 for "A", 2 for "é".
                pos += length;
                break;
            }
            case NrbfPrimitiveType::Decimal:
                value = NrbfValue::MakePrimitive(type, Lps("Decimal"));
                break;
            case NrbfPrimitiveType::String:
                value = NrbfValue::MakePrimitive(type, Lps("String"));
                break;
            // Takes no bytes and leaves the value as constructed. Only a class member can get here
            // with this type, since arrays and boxed values refuse it beforehand.
            case NrbfPrimitiveType::Null:
                break;
            default:
                Fail(at, "primitive type " + std::to_string(static_cast<int>(type)) + " has no value layout");
        }
        // Set after the switch because each case that reads something replaces the whole value.
        value.offset = at;
        return value;
    }

    // One record standing for a value: an object in place, a reference, a null, a boxed
    // primitive, or (inside arrays) a run of nulls whose length goes to `nullCount`.
    NrbfValue ReadValueRecord(bool allowNullRun, std::int32_t& nullCount) {
        // Loops only to step over library records, which may stand in front of the value they
        // belong to. The other branches return or fail.
        for (;;) {
            const std::size_t at = pos;
            const std::uint8_t code = U8("record type");
            NrbfValue value;
            value.offset = at;
            switch (static_cast<NrbfRecordType>(code)) {
                case NrbfRecordType::BinaryLibrary:
                    ReadLibrary(at);
                    continue;
                case NrbfRecordType::ObjectNull:
                    // The caller must pass nullCount as 0: only the null branches set it, and 0 on
                    // return means that a real value was read.
                    nullCount = 1;
                    return value;
                case NrbfRecordType::ObjectNullMultiple256:
                case NrbfRecordType::ObjectNullMultiple: {
                    if (!allowNullRun) Fail(at, RecordName(code) + " outside an array");
                    const std::int32_t count = code == static_cast<std::uint8_t>(NrbfRecordType::ObjectNullMultiple256)
                                                   ? std::int32_t{U8("null count")}
                                                   : I32("null count");
                    // A count of 0 would look to the caller like an ordinary value, and a negative
                    // one would become enormous when cast to an unsigned size.
                    if (count < 1) Fail(at, "null run of " + std::to_string(count) + " elements");
                    nullCount = count;
                    return value;
                }
                case NrbfRecordType::MemberReference:
                    // Kept as an id because the target may appear later in the message; Resolve
                    // replaces it with a pointer. The offset already points at this record, so a
                    // dangling reference can be located.
                    value.referenceId = I32("reference id");
                    value.kind = NrbfValue::Kind::Object;
                    return value;
                case NrbfRecordType::MemberPrimitiveTyped: {
                    const std::size_t typeAt = pos;
                    const NrbfPrimitiveType type = PrimitiveTypeByte("boxed primitive type");
                    if (type == NrbfPrimitiveType::Null || type == NrbfPrimitiveType::String) {
                        Fail(typeAt, "MemberPrimitiveTyped cannot hold a " + std::string(PrimitiveTypeName(type)));
                    }
                    NrbfValue primitive = ReadPrimitive(type);
                    // ReadPrimitive set the offset to the raw value, two bytes further on; this
                    // moves it back to the record's code byte.
                    primitive.offset = at;
                    return primitive;
                }
                default:
                    if (!IsObjectRecord(code)) Fail(at, RecordName(code) + " cannot stand for a value");
                    value.kind = NrbfValue::Kind::Object;
                    // An object written in place needs no later resolving: its pointer is known as
                    // soon as it has been read.
                    value.object = ReadObject(code, at);
                    return value;
            }
        }
    }

    // Checks an array of records' element count against what the bytes left can cover and the
    // message's budget, and takes it from the budget.
    void ClaimRecordElements(std::size_t at, std::size_t count) {
        if (count > CoverableElements(Left())) {
            Fail(at, "array of " + std::to_string(count) + " elements is more than the " + std::to_string(Left()) +
                         " bytes left can cover");
        }
        // The byte check alone is weak, as five bytes can announce about two billion nulls. The
        // budget covers all record arrays of the message together, nested ones included, so many
        // short runs cannot add up to huge allocations either.
        if (count > recordElementsLeft) {
            Fail(at, "array of " + std::to_string(count) + " elements is more than the " +
                         std::to_string(NrbfReader::MaxRecordElements) + " a message may hold in arrays");
        }
        recordElementsLeft -= count;
    }

    // Elements of an array of references: records, with runs of nulls.
    void ReadRecordElements(NrbfObject& array, std::size_t count) {
        // Callers must have passed count through ClaimRecordElements first; that bounds this
        // reservation.
        array.elements.reserve(count);
        while (array.elements.size() < count) {
            std::int32_t nullCount = 0;
            const std::size_t at = pos;
            NrbfValue value = ReadValueRecord(true, nullCount);
            if (nullCount == 0) {
                array.elements.push_back(std::move(value));
                continue;
            }
            // For an array of 5 holding one object, 4 places are left: a run of 4 fills it and a
            // run of 5 fails. Each pass adds at least one element, so the loop ends.
            const std::size_t left = count - array.elements.size();
            if (static_cast<std::size_t>(nullCount) > left) {
                Fail(at, "null run of " + std::to_string(nullCount) + " covers more than the " + std::to_string(left) +
                             " elements left in the array");
            }
            // The nulls of a run are copies of one value and share the offset of the run's record.
            array.elements.resize(array.elements.size() + static_cast<std::size_t>(nullCount), value);
        }
    }

    // The count must already be checked against the bytes left; the elements follow each other
    // raw, with no record codes.
    void ReadPrimitiveElements(NrbfObject& array, std::size_t count) {
        array.elements.reserve(count);
        for (std::size_t i = 0; i < count; ++i) array.elements.push_back(ReadPrimitive(array.elementPrimitiveType));
    }

    NrbfPrimitiveType ArrayPrimitiveType() {
        const std::size_t at = pos;
        const NrbfPrimitiveType type = PrimitiveTypeByte("array primitive type");
        if (type == NrbfPrimitiveType::Null || type == NrbfPrimitiveType::String) {
            Fail(at, "an array of primitives cannot hold " + std::string(PrimitiveTypeName(type)));
        }
        return type;
    }

    NrbfObject* ReadArraySinglePrimitive(std::size_t at) {
        const std::int32_t id = I32("array object id");
        const std::size_t lengthAt = pos;
        const std::int32_t length = I32("array length");
        // The type byte follows the length, so the length can be judged only after both are read.
        // The error still points at the length through lengthAt.
        const NrbfPrimitiveType type = ArrayPrimitiveType();
        // With 20 bytes left, up to 5 Int32 values fit and a length of 6 fails. Taking at least 1
        // avoids dividing by zero for a type without a minimum size.
        if (length < 0 || static_cast<std::size_t>(length) > Left() / std::max<std::size_t>(1, MinimumSize(type))) {
            Fail(lengthAt, "array length " + std::to_string(length) + " of " + std::string(PrimitiveTypeName(type)) +
                               " does not fit the " + std::to_string(Left()) + " bytes left");
        }
        NrbfObject* array = NewObject(NrbfObjectKind::Array, id, at);
        array->lengths = {length};
        array->elementType = NrbfBinaryType::Primitive;
        array->elementPrimitiveType = type;
        ReadPrimitiveElements(*array, static_cast<std::size_t>(length));
        return array;
    }

    // Object and string arrays have the same layout, an id and a length followed by records; only
    // the recorded element type differs.
    NrbfObject* ReadArraySingle(std::size_t at, NrbfBinaryType elementType) {
        const std::int32_t id = I32("array object id");
        const std::size_t lengthAt = pos;
        const std::int32_t length = NonNegative("array length");
        ClaimRecordElements(lengthAt, static_cast<std::size_t>(length));
        NrbfObject* array = NewObject(NrbfObjectKind::Array, id, at);
        array->lengths = {length};
        array->elementType = elementType;
        ReadRecordElements(*array, static_cast<std::size_t>(length));
        return array;
    }

    // Reads the general array record, which states its own kind, rank and element type. All of
    // this comes before the elements, so the total can be checked before the object is made or
    // memory is reserved.
    NrbfObject* ReadBinaryArray(std::size_t at) {
        const std::int32_t id = I32("array object id");
        const std::size_t typeAt = pos;
        const std::uint8_t arrayType = U8("array type");
        if (arrayType > static_cast<std::uint8_t>(NrbfArrayType::RectangularOffset)) {
            Fail(typeAt, "unknown array type " + std::to_string(arrayType));
        }
        const std::size_t rankAt = pos;
        const std::int32_t rank = I32("array rank");
        if (rank < 1 || rank > NrbfReader::MaxRank) {
            Fail(rankAt,
                 "array rank " + std::to_string(rank) + " is outside 1.." + std::to_string(NrbfReader::MaxRank));
        }
        std::vector<std::int32_t> lengths;
        std::size_t total = 1;
        bool empty = false;
        // The product saturates far above any bound it is checked against, so it cannot overflow.
        constexpr std::size_t SaturatedTotal = std::numeric_limits<std::size_t>::max() / 2;
        for (std::int32_t i = 0; i < rank; ++i) {
            const std::int32_t length = NonNegative("array length");
            lengths.push_back(length);
            empty = empty || length == 0;
            const auto factor = static_cast<std::size_t>(length);
            // The division tests the product before it is formed, and the zero test protects the
            // division. Lengths 2 and 3 give 6. With a 64-bit size, three lengths of 2147483647
            // reach about 2^62 after the second and saturate at the third.
            total = factor != 0 && total > SaturatedTotal / factor ? SaturatedTotal : total * factor;
        }
        if (empty) total = 0;
        std::vector<std::int32_t> lowerBounds;
        const auto kind = static_cast<NrbfArrayType>(arrayType);
        // Only the offset kinds carry lower bounds: one per dimension, after all the lengths. For
        // other kinds nothing is stored here, so an empty list means that the record gave none.
        if (kind == NrbfArrayType::SingleOffset || kind == NrbfArrayType::JaggedOffset ||
            kind == NrbfArrayType::RectangularOffset) {
            for (std::int32_t i = 0; i < rank; ++i) lowerBounds.push_back(I32("array lower bound"));
        }
        const std::size_t elementTypeAt = pos;
        const std::uint8_t typeCode = U8("array element type");
        if (!IsKnownBinaryType(typeCode)) Fail(elementTypeAt, "unknown element type " + std::to_string(typeCode));
        MemberType elementType = ReadAdditionalInfo(static_cast<NrbfBinaryType>(typeCode));
        if (elementType.type == NrbfBinaryType::Primitive && (elementType.primitiveType == NrbfPrimitiveType::Null ||
                                                              elementType.primitiveType == NrbfPrimitiveType::String)) {
            Fail(elementTypeAt,
                 "an array of primitives cannot hold " + std::string(PrimitiveTypeName(elementType.primitiveType)));
        }
        // Record elements may be covered by null runs, so they are held to the coverable count and
        // the budget. Primitives have no runs, and each must be backed by its own bytes.
        if (elementType.type != NrbfBinaryType::Primitive) {
            ClaimRecordElements(rankAt, total);
        } else if (total > Left() / std::max<std::size_t>(1, MinimumSize(elementType.primitiveType))) {
            Fail(rankAt, "array of " + std::to_string(total) + " elements is larger than the " +
                             std::to_string(Left()) + " bytes left");
        }
        NrbfObject* array = NewObject(NrbfObjectKind::Array, id, at);
        array->arrayType = kind;
        array->lengths = std::move(lengths);
        array->lowerBounds = std::move(lowerBounds);
        array->elementType = elementType.type;
        array->elementPrimitiveType = elementType.primitiveType;
        if (elementType.type == NrbfBinaryType::Primitive) {
            ReadPrimitiveElements(*array, total);
        } else {
            ReadRecordElements(*array, total);
        }
        return array;
    }

    // Values without a pending id, such as nulls, primitives and objects written in place, pass
    // through unchanged.
    void Resolve(NrbfValue& value) {
        if (!value.referenceId) return;
        const NrbfObject* target = message.Find(*value.referenceId);
        if (target == nullptr) {
            Fail(value.offset, "reference to id " + std::to_string(*value.referenceId) + ", which no object has");
        }
        value.object = target;
        value.referenceId.reset();
    }

    // Runs only once all records are read, so forward and backward references are treated alike.
    void ResolveReferences() {
        for (const std::unique_ptr<NrbfObject>& object : message.objects) {
            for (NrbfMember& member : object->members) Resolve(member.value);
            for (NrbfValue& element : object->elements) Resolve(element);
        }
    }

    // Depth-first walk with an explicit stack; an edge to an object still on the stack closes a cycle.
    void RejectCycles() {
        // New must stay the first enumerator: looking up an object not yet in marks creates a zero
        // entry, which has to mean unvisited.
        enum class Mark : std::uint8_t { New, OnStack, Done };
        std::unordered_map<const NrbfObject*, Mark> marks;
        marks.reserve(message.objects.size());
        struct Frame {
            const NrbfObject* object;
            std::size_t next;
        };
        auto edgeCount = [](const NrbfObject* o) { return o->members.size() + o->elements.size(); };
        // Numbers members first and elements after them: with 2 members and 3 elements, edge 2 is
        // element 0.
        auto edge = [](const NrbfObject* o, std::size_t i) -> const NrbfValue& {
            return i < o->members.size() ? o->members[i].value : o->elements[i - o->members.size()];
        };
        // Nesting is limited by MaxDepth, but a chain of references can be as long as the message
        // has objects, so recursion could exhaust the call stack.
        std::vector<Frame> stack;
        // Starting from every object also covers those that the root does not reach.
        for (const std::unique_ptr<NrbfObject>& start : message.objects) {
            if (marks[start.get()] != Mark::New) continue;
            marks[start.get()] = Mark::OnStack;
            stack.push_back({start.get(), 0});
            while (!stack.empty()) {
                Frame& frame = stack.back();
                if (frame.next == edgeCount(frame.object)) {
                    marks[frame.object] = Mark::Done;
                    stack.pop_back();
                    continue;
                }
                // The edge index is advanced before a child is pushed, since growing the stack may
                // move the frames and invalidate the frame reference.
                const NrbfValue& value = edge(frame.object, frame.next++);
                const NrbfObject* target = value.AsObject();
                if (target == nullptr) continue;
                Mark& mark = marks[target];
                // Reaching a Done object again is allowed, so two objects may share a third. Only
                // a path that returns to its own ancestor, or to the object itself, is refused.
                if (mark == Mark::OnStack) {
                    Fail(value.offset, "reference cycle: object id " + std::to_string(frame.object->id) +
                                           " leads back to object id " + std::to_string(target->id));
                }
                if (mark == Mark::New) {
                    mark = Mark::OnStack;
                    stack.push_back({target, 0});
                }
            }
        }
    }
};

// Each call uses a fresh parser and returns either a complete message or nothing, never a partial
// one. The error is written only on failure, so test the result and not the error. Exceptions
// other than the two caught here pass through to the caller.
std::optional<NrbfMessage> NrbfReader::Read(std::span<const std::uint8_t> bytes, NrbfError& error) {
    try {
        NrbfReaderParser parser(bytes);
        return parser.Parse();
    } catch (const ParseFailure& failure) {
        error = failure.error;
        return std::nullopt;
    } catch (const std::bad_alloc&) {
        error = {0, "out of memory while reading the message"};
        return std::nullopt;
    }
}

}  // namespace starlane

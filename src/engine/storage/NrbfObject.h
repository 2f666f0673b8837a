// One object of a binary message: a class instance, a string, or an array.
//
// A plain record filled by NrbfReader; the fields of the other kinds stay empty. Members are kept
// in file order; look them up by name, since writers may order them differently or add members.
#pragma once

#include "engine/storage/NrbfTypes.h"
#include "engine/storage/NrbfValue.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace starlane {

enum class NrbfObjectKind : std::uint8_t { Class, String, Array };

struct NrbfMember {
    std::string name;
    /// The member's declared type; Object for classes written without member types.
    NrbfBinaryType type = NrbfBinaryType::Object;
    /// For Primitive and PrimitiveArray members.
    NrbfPrimitiveType primitiveType = NrbfPrimitiveType::None;
    /// For SystemClass and Class members.
    std::string typeClassName;
    NrbfValue value;
};

class NrbfObject {
public:
    NrbfObjectKind kind = NrbfObjectKind::Class;
    std::int32_t id = 0;
    /// Byte offset of the object's record in the message.
    std::size_t offset = 0;

    // Class: its name ("PlayerData"), the library's name (empty for system classes).
    std::string className;
    std::string libraryName;
    bool systemClass = false;
    std::vector<NrbfMember> members;

    // String.
    std::string text;

    // Array: the lengths of every dimension (one for single arrays), lower bounds when the
    // record gives them, the element type, and all elements in row-major order.
    NrbfArrayType arrayType = NrbfArrayType::Single;
    std::vector<std::int32_t> lengths;
    std::vector<std::int32_t> lowerBounds;
    NrbfBinaryType elementType = NrbfBinaryType::Object;
    NrbfPrimitiveType elementPrimitiveType = NrbfPrimitiveType::None;
    std::vector<NrbfValue> elements;

    bool IsClass() const { return kind == NrbfObjectKind::Class; }
    bool IsString() const { return kind == NrbfObjectKind::String; }
    bool IsArray() const { return kind == NrbfObjectKind::Array; }
    /// The value of the first member with this name, nullptr when the class has none.
    const NrbfValue* Member(std::string_view name) const;
};

}  // namespace starlane

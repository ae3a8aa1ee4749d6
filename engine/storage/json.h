// Reading JSON content: whole files with errors that name the file, and JsonView, a checked view of one
// value whose errors name the file and the field ("levels/a.json: field 'tiers[2].size': expected number").
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/exceptions.h"

namespace engine {

// A content value of the wrong shape, or a file that could not be read or parsed.
class JsonError : public Exception {
public:
    using Exception::Exception;
};

// The whole text of a file. Error: "<file>: cannot open (<reason>)".
std::string ReadTextFile(const std::filesystem::path& path);
// nlohmann's message without its "[json.exception.<kind>.<id>] " tag.
std::string_view JsonMessage(const std::exception& e);

// A parsed number as a float: rounded to the nearest float, empty when it lies beyond the float range
// (the shortest text of the largest float reads back as a double slightly above it).
std::optional<float> NarrowToFloat(double value);

// Reads and parses a file. Errors: "<file>: cannot open (<reason>)", "<file>: parse error at line L,
// column C: <what>".
nlohmann::json ReadJsonFile(const std::filesystem::path& path);
// Parses text that came from source (a file name, used only in messages).
nlohmann::json ParseJson(std::string_view text, std::string_view source);

// A checked view of a value inside a parsed document. Holds a reference: the document must outlive it.
// source may be empty when the caller does not know the file (asset loaders); Assets adds it to errors.
class JsonView {
public:
    explicit JsonView(const nlohmann::json& value, std::string source = {}, std::string path = {});

    const nlohmann::json& Raw() const { return *value_; }
    const std::string& Source() const { return source_; }
    const std::string& Path() const { return path_; }

    // Members of an object. Member throws when the field is missing; Has is false for a non-object.
    bool Has(std::string_view field) const;
    JsonView Member(std::string_view field) const;

    // Elements of an array.
    size_t Size() const;
    JsonView Element(size_t index) const;

    // This value as a type. AsInt accepts integers within int32 only; AsFloat and AsDouble any number.
    int32_t AsInt() const;
    float AsFloat() const;
    double AsDouble() const;
    bool AsBool() const;
    std::string AsString() const;
    template <class E>
    E AsEnum(std::initializer_list<std::pair<std::string_view, E>> names) const;

    // Required fields of an object, and optional ones that give the fallback when absent. A field that
    // is present with the wrong type is an error either way.
    int32_t Int(std::string_view field) const { return Member(field).AsInt(); }
    int32_t Int(std::string_view field, int32_t fallback) const { return Has(field) ? Int(field) : fallback; }
    float Float(std::string_view field) const { return Member(field).AsFloat(); }
    float Float(std::string_view field, float fallback) const { return Has(field) ? Float(field) : fallback; }
    double Double(std::string_view field) const { return Member(field).AsDouble(); }
    double Double(std::string_view field, double fallback) const {
        return Has(field) ? Double(field) : fallback;
    }
    bool Bool(std::string_view field) const { return Member(field).AsBool(); }
    bool Bool(std::string_view field, bool fallback) const { return Has(field) ? Bool(field) : fallback; }
    std::string String(std::string_view field) const { return Member(field).AsString(); }
    std::string String(std::string_view field, std::string_view fallback) const {
        return Has(field) ? String(field) : std::string(fallback);
    }
    template <class E>
    E Enum(std::string_view field, std::initializer_list<std::pair<std::string_view, E>> names) const {
        return Member(field).AsEnum(names);
    }
    template <class E>
    E Enum(std::string_view field, std::initializer_list<std::pair<std::string_view, E>> names,
           E fallback) const {
        return Has(field) ? Enum(field, names) : fallback;
    }

    // Throws JsonError for this value: "<source>: field '<path>': <what>".
    [[noreturn]] void Fail(std::string_view what) const;

private:
    void Expect(bool ok, std::string_view what) const {
        if (!ok) Fail(what);
    }

    const nlohmann::json* value_;
    std::string source_;
    std::string path_;
};

template <class E>
E JsonView::AsEnum(std::initializer_list<std::pair<std::string_view, E>> names) const {
    Expect(value_->is_string(), "expected string");
    const std::string& name = value_->get_ref<const std::string&>();
    for (const auto& [text, value] : names) {
        if (text == name) return value;
    }
    std::string known;
    for (const auto& entry : names) {
        if (!known.empty()) known += ", ";
        known += entry.first;
    }
    Fail("unknown value '" + name + "' (expected one of " + known + ")");
}

}  // namespace engine

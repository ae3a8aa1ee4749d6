/*
 * Turns files and text into nlohmann documents and reads typed values out of them, reporting
 * failures as JsonError. ReadJsonFile chains ReadTextFile and ParseJson, and JsonView then walks
 * the document. Each step down makes a new view carrying the source and a longer path, so a failed
 * check deep inside can name its exact place through Fail.
 */
#include "engine/storage/json.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

#include <fmt/format.h>

#include "engine/storage/read_file.h"

namespace engine {

std::string_view JsonMessage(const std::exception& e) {
    std::string_view what = e.what();
    if (what.starts_with("[json.exception.")) {
        size_t end = what.find("] ");
        if (end != std::string_view::npos) what.remove_prefix(end + 2);
    }
    return what;
}

std::string ReadTextFile(const std::filesystem::path& path) {
    std::string text, reason;
    switch (ReadRegularFile(path.string(), text, reason)) {
        case ReadStatus::Ok:
            return text;
        case ReadStatus::Missing:
            // A missing file brings no reason of its own here, so the system's text for ENOENT
            // fills the message.
            reason = std::strerror(ENOENT);
            break;
        case ReadStatus::Failed:
            break;
    }
    throw JsonError(fmt::format("{}: cannot open ({})", path.string(), reason));
}

std::optional<float> NarrowToFloat(double value) {
    constexpr double max = std::numeric_limits<float>::max();
    // Halfway between the largest float and the next power of two: anything below rounds to the largest.
    constexpr double limit = max + 0x1p103;
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // refused too.
    if (!(std::abs(value) < limit)) return std::nullopt;
    // The clamp comes before the cast because converting a double beyond the float range is
    // undefined. 3.4028235e38 lies just above the largest float and becomes it.
    return static_cast<float>(std::clamp(value, -max, max));
}

nlohmann::json ParseJson(std::string_view text, std::string_view source) {
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        // Any kind of failure, a number beyond the double range included, belongs to this file. The rest
        // of nlohmann's message names the line and column, which is what an author needs.
        throw JsonError(fmt::format("{}: {}", source, JsonMessage(e)));
    }
}

nlohmann::json ReadJsonFile(const std::filesystem::path& path) {
    return ParseJson(ReadTextFile(path), path.string());
}

JsonView::JsonView(const nlohmann::json& value, std::string source, std::string path)
    : value_(&value), source_(std::move(source)), path_(std::move(path)) {}

bool JsonView::Has(std::string_view field) const {
    return value_->is_object() && value_->find(field) != value_->end();
}

JsonView JsonView::Member(std::string_view field) const {
    std::string path = path_.empty() ? std::string(field) : fmt::format("{}.{}", path_, field);
    Expect(value_->is_object(), "expected object");
    auto it = value_->find(field);
    // The temporary view exists only to fail with the child's path, so the error names the absent
    // field and not its parent.
    if (it == value_->end()) JsonView(*value_, source_, std::move(path)).Fail("missing");
    return JsonView(*it, source_, std::move(path));
}

size_t JsonView::Size() const {
    Expect(value_->is_array(), "expected array");
    return value_->size();
}

JsonView JsonView::Element(size_t index) const {
    Expect(value_->is_array(), "expected array");
    // Element 1 of "tiers" gets the path "tiers[1]", and its member "size" then becomes
    // "tiers[1].size".
    std::string path = fmt::format("{}[{}]", path_, index);
    if (index >= value_->size()) JsonView(*value_, source_, std::move(path)).Fail("missing");
    return JsonView((*value_)[index], source_, std::move(path));
}

int32_t JsonView::AsInt() const {
    Expect(value_->is_number_integer(), "expected integer");
    // Unsigned values are compared as unsigned: one above the int64 range would wrap if read as
    // int64_t and could pass the check below.
    if (value_->is_number_unsigned()) {
        uint64_t v = value_->get<uint64_t>();
        Expect(v <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max()), "integer out of range");
        return static_cast<int32_t>(v);
    }
    int64_t v = value_->get<int64_t>();
    Expect(v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max(),
           "integer out of range");
    return static_cast<int32_t>(v);
}

float JsonView::AsFloat() const {
    // Going through AsDouble keeps the two faults apart: a wrong type says "expected number", a
    // value too large "number out of range".
    std::optional<float> v = NarrowToFloat(AsDouble());
    Expect(v.has_value(), "number out of range");
    return *v;
}

double JsonView::AsDouble() const {
    Expect(value_->is_number(), "expected number");
    return value_->get<double>();
}

bool JsonView::AsBool() const {
    Expect(value_->is_boolean(), "expected boolean");
    return value_->get<bool>();
}

std::string JsonView::AsString() const {
    Expect(value_->is_string(), "expected string");
    return value_->get<std::string>();
}

void JsonView::Fail(std::string_view what) const {
    std::string message;
    if (!source_.empty()) message = fmt::format("{}: ", source_);
    if (!path_.empty()) message += fmt::format("field '{}': ", path_);
    message += what;
    throw JsonError(message);
}

}  // namespace engine

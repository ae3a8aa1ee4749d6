// Exception types the game code throws and catches; messages are the game's own texts.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace engine {

// General error ("Exception" in the game's wording).
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
};

// Misuse of an object in its current state (machines, runners, scene links).
class InvalidOperationException : public std::logic_error {
public:
    explicit InvalidOperationException(const std::string& message) : std::logic_error(message) {}
};

class NotImplementedException : public std::logic_error {
public:
    explicit NotImplementedException(
        const std::string& message = "The method or operation is not implemented.")
        : std::logic_error(message) {}
};

class NotSupportedException : public std::logic_error {
public:
    explicit NotSupportedException(const std::string& message = "Specified method is not supported.")
        : std::logic_error(message) {}
};

class ArgumentException : public std::invalid_argument {
public:
    explicit ArgumentException(const std::string& message) : std::invalid_argument(message) {}
    // The argument at fault, named as its parameter.
    ArgumentException(const std::string& message, std::string paramName)
        : std::invalid_argument(message), paramName_(std::move(paramName)) {}
    const std::string& paramName() const { return paramName_; }

private:
    std::string paramName_;
};

class ArgumentOutOfRangeException : public std::out_of_range {
public:
    explicit ArgumentOutOfRangeException(const std::string& message) : std::out_of_range(message) {}
};

class NullReferenceException : public std::runtime_error {
public:
    explicit NullReferenceException(
        const std::string& message = "Object reference not set to an instance of an object.")
        : std::runtime_error(message) {}
};

}  // namespace engine

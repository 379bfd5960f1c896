#pragma once
// A content file that the game cannot use: the error names the file, the object in it and the
// field, so a designer can go straight to the line to fix. The game refuses to start on one
// rather than run with half-read tuning or a half-built level.
#include <stdexcept>
#include <string>
#include <utility>

namespace eng {

struct ContentError : std::runtime_error {
    // Any of file, object and field may be empty when the fault is not inside one of them
    // (a file that cannot be read has neither object nor field).
    ContentError(std::string inFile, std::string inObject, std::string inField, std::string inProblem)
        : ContentError(std::move(inFile), 0, 0, std::move(inObject), std::string(), std::move(inField),
                       std::move(inProblem)) {}

    // A fault in a field of one component of a scene object.
    ContentError(std::string inFile, std::string inObject, std::string inComponent, std::string inField,
                 std::string inProblem)
        : ContentError(std::move(inFile), 0, 0, std::move(inObject), std::move(inComponent),
                       std::move(inField), std::move(inProblem)) {}

    // A fault at a place in the text of the file, such as a JSON syntax error (line and column
    // count from 1).
    ContentError(std::string inFile, int inLine, int inColumn, std::string inProblem)
        : ContentError(std::move(inFile), inLine, inColumn, std::string(), std::string(), std::string(),
                       std::move(inProblem)) {}

    std::string file;
    std::string object;
    std::string field;
    std::string problem;   // what is wrong, without the location
    std::string component; // type name of the component the field belongs to, if any
    int line = 0;          // 0: not known
    int column = 0;

    // "FILE: object 'OBJ': field 'FIELD': PROBLEM", leaving out the parts that are empty.
    static std::string Compose(const std::string& file, const std::string& object, const std::string& field,
                               const std::string& problem) {
        return Compose(file, 0, 0, object, std::string(), field, problem);
    }

    // "FILE:LINE:COLUMN: object 'OBJ': component 'TYPE': field 'FIELD': PROBLEM", leaving out
    // the parts that are empty or zero.
    static std::string Compose(const std::string& file, int line, int column, const std::string& object,
                               const std::string& component, const std::string& field,
                               const std::string& problem) {
        std::string text = file.empty() ? std::string("<content>") : file;
        if (line > 0) {
            text += ":" + std::to_string(line) + ":" + std::to_string(column);
        }
        if (!object.empty()) {
            text += ": object '" + object + "'";
        }
        if (!component.empty()) {
            text += ": component '" + component + "'";
        }
        if (!field.empty()) {
            text += ": field '" + field + "'";
        }
        return text + ": " + problem;
    }

private:
    ContentError(std::string inFile, int inLine, int inColumn, std::string inObject, std::string inComponent,
                 std::string inField, std::string inProblem)
        : std::runtime_error(Compose(inFile, inLine, inColumn, inObject, inComponent, inField, inProblem)),
          file(std::move(inFile)), object(std::move(inObject)), field(std::move(inField)),
          problem(std::move(inProblem)), component(std::move(inComponent)), line(inLine), column(inColumn) {}
};

} // namespace eng

#pragma once
// The full, dotted type name of a class ("GameManager", "Murn.MurnMonoHelper"): singletons
// name their objects after it.
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <string>
#include <typeinfo>

namespace Murn {

template <class T> const std::string& FullTypeName() {
    static const std::string name = [] {
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> demangled(
            abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
        std::string n = status == 0 && demangled ? demangled.get() : typeid(T).name();
        for (std::size_t pos = n.find("::"); pos != std::string::npos; pos = n.find("::", pos)) {
            n.replace(pos, 2, ".");
        }
        return n;
    }();
    return name;
}

} // namespace Murn

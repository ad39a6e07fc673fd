#pragma once
// Objects saved to XML files and loaded back. A type takes part through two
// functions found by argument-dependent lookup:
//   void WriteXml(pugi::xml_node& node, const T& value);
//   bool ReadXml(const pugi::xml_node& node, T& value);
// The root element is named XmlRootName<T>() (the type's name unless
// specialised); a file whose root has another name belongs to another type.
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <typeinfo>

#include "foundation/io/IOUtilities.h"
#include "foundation/log/EditorDebug.h"

template <class T>
std::string XmlRootName() {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
    std::string full = status == 0 && name ? name.get() : typeid(T).name();
    size_t colon = full.rfind("::");
    return colon == std::string::npos ? full : full.substr(colon + 2);
}

class XmlSerializer {
public:
    // The whole text is made in memory first, then the file is replaced in one
    // step: a failure leaves any old file as it was and returns false.
    template <class T>
    static bool Serialize(const T& data, const std::string& path) {
        std::string text;
        try {
            pugi::xml_document doc;
            auto decl = doc.append_child(pugi::node_declaration);
            decl.append_attribute("version") = "1.0";
            decl.append_attribute("encoding") = "utf-8";
            pugi::xml_node root = doc.append_child(XmlRootName<T>().c_str());
            WriteXml(root, data);
            std::ostringstream out;
            doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
            text = out.str();
        } catch (const std::exception& e) {
            QVUtils::EditorDebug::LogError("XmlSerializer.Serialize: " + path + ": " + e.what());
            return false;
        }
        return QVUtils::IOUtilities::CreateDataAtPath(path, text, true);
    }

    // None for a missing file, text that is not XML, or the XML of another type.
    template <class T>
    static std::optional<T> Deserialize(const std::string& path) {
        if (!QVUtils::IOUtilities::DoesFileExist(path)) return std::nullopt;
        pugi::xml_document doc;
        if (!doc.load_file(path.c_str())) return std::nullopt;
        pugi::xml_node root = doc.document_element();
        if (XmlRootName<T>() != root.name()) return std::nullopt;
        T value{};
        try {
            if (!ReadXml(static_cast<const pugi::xml_node&>(root), value)) return std::nullopt;
        } catch (const std::exception&) {
            return std::nullopt;
        }
        return value;
    }
};

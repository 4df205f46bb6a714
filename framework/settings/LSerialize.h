// LSerialize: the store that loads each JSON record type once and keeps it, one per type.
#pragma once

#include <concepts>
#include <exception>
#include <memory>
#include <string>
#include <typeindex>

#include "core/LOrderDictionary.h"
#include "engine/data/JsonRecord.h"
#include "engine/log/Error.h"
#include "engine/log/Log.h"
#include "settings/LBase_Serialize.h"
#include "tools/LTool_File.h"

namespace lframe {

/// A record type the store can load: an LBase_Serialize with a parameterless constructor.
template <class T>
concept SerializeRecord = std::derived_from<T, LBase_Serialize> && std::default_initializable<T>;

/// The record cache. Every Load(false) of a type returns the same object, so a change made
/// through it is seen by every holder and is what Save writes; Load(true) puts a freshly read
/// object in its place (holders of the old one keep the old one).
///
/// A missing file, an empty file and a file of white space only all load as the type's
/// defaults, silently, without OnLoad. A file that does not read as the record logs
/// "ReadJson faild  sFile.FilePath = <path>" and loads as the defaults.
///
/// \code
///   auto settings = lframe::LSerialize::Load<lframe::LSetting>(false);
///   if (!settings->UseFrame) return;
///   lframe::LSerialize::Save<lframe::LPrefsData_Serialize>(true);  // only if it was loaded
/// \endcode
class LSerialize {
public:
    /// The cached record of type T, read from its file on first use, or anew when `reload`.
    template <SerializeRecord T>
    static std::shared_ptr<T> Load(bool reload) {
        const std::type_index key(typeid(T));
        if (std::shared_ptr<LBase_Serialize> cached; Dic().TryGetValue(key, cached) && !reload) {
            return std::static_pointer_cast<T>(cached);
        }
        auto record = std::make_shared<T>();
        // A reload leaves the old record cached until the new one is read: code that runs during
        // the read (a log listener that reads the settings on the read's warning) finds it instead
        // of starting a load of its own. Whatever such code cached, the record returned is the one
        // cached.
        ReadJson(record);
        Dic().Remove(key);
        Dic().Add(key, record);
        return record;
    }

    /// Saves the cached record of type T; nothing when none is cached (none is loaded either).
    template <class T>
    static void Save(bool prettyPrint) {
        if (const auto cached = Dic().GetValue(std::type_index(typeid(T))))
            cached->Save(prettyPrint);
    }

    /// Empties the stored file of the cached record of type T. The record keeps its values in
    /// memory and stays cached, so the next Save writes them back. A record without a file is
    /// left alone; a failed write throws LIOException (the record stays cached).
    template <SerializeRecord T>
    static void Clean() {
        const std::type_index key(typeid(T));
        std::shared_ptr<LBase_Serialize> cached;
        if (!Dic().TryGetValue(key, cached)) return;
        Dic().Remove(key);
        auto record = std::static_pointer_cast<T>(cached);
        const std::string path = record->FilePath();
        if (!path.empty()) {
            try {
                LTool_File::WriteAllText(path, "");
            } catch (...) {
                // The file could not be emptied: keep the record cached, let the failure through.
                Dic().Add(key, record);
                throw;
            }
            ReadJson(record);
        }
        Dic().Add(key, record);
    }

    /// Fills `sFile` from its own file, replacing the object when the file holds a record.
    template <SerializeRecord T>
    static void ReadJson(std::shared_ptr<T>& sFile) {
        if (!sFile) return;
        const std::string path = sFile->FilePath();
        try {
            const std::string text = LTool_File::ReadAllText(path);
            if (serialize_detail::IsBlank(text)) return;
            auto loaded = std::make_shared<T>();
            engine::readJsonText(serialize_detail::Trim(text), *loaded);
            sFile = loaded;
            sFile->OnLoad();
        } catch (...) {
            engine::Log::warning("ReadJson faild  sFile.FilePath = {0}", path);
            // The fixed warning names the file; this line says what was wrong with it.
            engine::Log::info(engine::describeException(std::current_exception()).summary());
        }
    }

    /// A record read from any file, not cached; null when the file is missing or blank.
    /// Malformed text throws engine::JsonError; an unreadable file LIOException; an exception
    /// of OnLoad reaches the caller too.
    /// `prettyPrint` has no effect.
    template <SerializeRecord T>
    static std::shared_ptr<T> LoadFromPath(const std::string& filePath, bool prettyPrint = false) {
        (void)prettyPrint;
        return LoadFromJson<T>(LTool_File::ReadAllText(filePath));
    }

    /// A record read from JSON text, not cached; null when the text is blank. Malformed text
    /// throws engine::JsonError; an exception of OnLoad reaches the caller too.
    template <SerializeRecord T>
    static std::shared_ptr<T> LoadFromJson(const std::string& json) {
        if (serialize_detail::IsBlank(json)) return nullptr;
        auto record = std::make_shared<T>();
        engine::readJsonText(serialize_detail::Trim(json), *record);
        record->OnLoad();
        return record;
    }

private:
    using Cache = LOrderDictionary<std::type_index, std::shared_ptr<LBase_Serialize>>;

    // mSerializeDic, made with capacity 8 on first use.
    static Cache& Dic();
};

}  // namespace lframe

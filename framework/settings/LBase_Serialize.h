// LBase_Serialize: the base of the framework's JSON-backed records, each naming its own file.
#pragma once

#include <string>

#include "engine/data/JsonRecord.h"

namespace lframe {

/// A record stored as a JSON file. Derive from it, name the file in FilePath, and list the
/// stored fields once with LFRAME_SERIALIZE_FIELDS; LSerialize then loads and caches it by type.
///
/// \code
///   class SaveGame : public lframe::LBase_Serialize {
///   public:
///       int level = 1;
///       std::vector<std::string> unlocked;
///       std::string FilePath() const override { return persistentRoot + "/SaveGame.json"; }
///       LFRAME_SERIALIZE_FIELDS(SaveGame, level, unlocked)
///   };
///   auto save = lframe::LSerialize::Load<SaveGame>(false);
///   save->level = 2;
///   lframe::LSerialize::Save<SaveGame>(true);   // logs "<path>   saved"
/// \endcode
class LBase_Serialize {
public:
    virtual ~LBase_Serialize() = default;

    /// The record's file; the empty string means the record has no file and is never written.
    [[nodiscard]] virtual std::string FilePath() const;
    /// Called after the record has been filled from its JSON text.
    virtual void OnLoad();
    /// Called just before the record is turned into JSON.
    virtual void OnSave();
    /// True for records that may hold secrets: a new file of theirs is readable by its owner
    /// only. An existing file always keeps its permissions.
    [[nodiscard]] virtual bool IsOwnerOnly() const;

    /// Writes the record to FilePath (nothing when it is empty), replacing the file atomically
    /// as UTF-8 with a byte-order mark. A failed write throws LIOException and logs no "saved".
    void Save(bool prettyPrint);
    /// Writes the record to `fullPath` (nothing when it is empty), as Save(prettyPrint) does.
    void Save(const std::string& fullPath, bool prettyPrint);

    /// The record's JSON text; LFRAME_SERIALIZE_FIELDS writes it.
    [[nodiscard]] virtual std::string ToJson(bool prettyPrint) const = 0;

protected:
    LBase_Serialize() = default;
    LBase_Serialize(const LBase_Serialize&) = default;
    LBase_Serialize& operator=(const LBase_Serialize&) = default;
};

namespace serialize_detail {

/// True when the text holds nothing but white space; such a file reads as empty.
[[nodiscard]] bool IsBlank(const std::string& text) noexcept;
[[nodiscard]] std::string Trim(const std::string& text);

}  // namespace serialize_detail

}  // namespace lframe

/// Declares the stored fields of an LBase_Serialize record, in file order (see ENGINE_JSON_FIELDS).
/// Place it last in the class body: what follows it is public.
#define LFRAME_SERIALIZE_FIELDS(Type, ...)                              \
    ENGINE_JSON_FIELDS(Type __VA_OPT__(, ) __VA_ARGS__)                 \
public:                                                                 \
    [[nodiscard]] std::string ToJson(bool prettyPrint) const override { \
        return ::engine::toJsonText(*this, prettyPrint);                \
    }

// Reading glTF into the engine's terms: tinygltf parses, this checks every index and range it
// follows, turns the model into the engine's left-handed space, and names the parts.
#include "engine/model/detail/GltfImport.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <set>

#include "engine/assets/Texture.h"
#include "engine/media/AnimationCurve.h"
#include "engine/media/animation/AnimationClip.h"
#include "engine/model/detail/TinyGltf.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace engine::detail {
namespace {

namespace tg = tinygltf;

/// Thrown inside the importer; the reason becomes the load error.
struct ImportError {
    std::string message;
};

// Being noreturn, it lets a check be followed directly by the code that relies on it, as
// accessor() does. importGltf catches what is thrown, so the exception does not leave the
// importer.
[[noreturn]] void fail(std::string message) {
    throw ImportError{std::move(message)};
}

// glTF is right-handed; the engine is left-handed. Mirroring x (M = diag(-1, 1, 1)) carries one
// into the other: points and directions M·v, rotations M·R·M (the quaternion's y and z change
// sign), matrices M·A·M.
glm::vec3 mirrored(const glm::vec3& v) {
    return {-v.x, v.y, v.z};
}
glm::quat mirrored(const glm::quat& q) {
    // glm's constructor takes w first. A quarter turn about y, w 0.707 and y 0.707, becomes w
    // 0.707 and y -0.707, the same turn the other way round; a turn about x stays as it is.
    return {q.w, q.x, -q.y, -q.z};
}
glm::mat4 mirrored(glm::mat4 m) {
    // M·A·M negates an entry once for lying in row 0 and once for lying in column 0. m[0][0] lies
    // in both and so keeps its sign, while m[3][0], the x of the translation, changes it.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if ((c == 0) != (r == 0)) m[c][r] = -m[c][r];
    return m;
}

// '#' parts the asset from the part and '/' the nodes of a path, so neither may stay inside a
// single name: "Door/Left#2" becomes "Door_Left_2".
std::string cleanName(const std::string& name) {
    std::string out = name;
    std::replace(out.begin(), out.end(), '#', '_');
    std::replace(out.begin(), out.end(), '/', '_');
    return out;
}

/// Names unique within one kind (or one set of siblings): the glTF name, or the kind and index
/// when it has none, with "_<index>" where a name comes again.
class UniqueNames {
public:
    // Records the name it hands out, so the result depends on the order of calls: the first taker
    // keeps the plain name. An empty name with kind "Mesh" and index 3 gives "Mesh3".
    std::string take(const std::string& name, const char* kind, std::size_t index) {
        std::string base = cleanName(name);
        if (base.empty()) base = kind + std::to_string(index);
        std::string candidate = base;
        // The insert is the test, and the loop ends once a candidate is new. If "Wood" is taken,
        // index 5 tries "Wood_5", then "Wood_5_1", then "Wood_5_2"; the further numbers matter
        // when the file itself already has a "Wood_5".
        for (int n = 0; !used_.insert(candidate).second; ++n)
            candidate = base + "_" + std::to_string(index) + (n > 0 ? "_" + std::to_string(n) : "");
        return candidate;
    }

private:
    std::set<std::string> used_;
};

// Bytes of one component. The 0 for an unknown type is what readFloats tests to refuse an
// accessor.
std::size_t componentSize(int type) {
    switch (type) {
        case TINYGLTF_COMPONENT_TYPE_BYTE:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return 1;
        case TINYGLTF_COMPONENT_TYPE_SHORT:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return 2;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
        case TINYGLTF_COMPONENT_TYPE_FLOAT: return 4;
        default: return 0;
    }
}

// Components of one element, 0 for an unknown type. VEC4 and MAT2 both give 4, so a check by this
// count does not tell them apart.
int componentCount(int type) {
    switch (type) {
        case TINYGLTF_TYPE_SCALAR: return 1;
        case TINYGLTF_TYPE_VEC2: return 2;
        case TINYGLTF_TYPE_VEC3: return 3;
        case TINYGLTF_TYPE_VEC4:
        case TINYGLTF_TYPE_MAT2: return 4;
        case TINYGLTF_TYPE_MAT3: return 9;
        case TINYGLTF_TYPE_MAT4: return 16;
        default: return 0;
    }
}

// `p` may have any alignment, since offsets and strides come from the file; the wider types are
// therefore copied out with memcpy instead of being read through a cast pointer.
float componentAsFloat(const unsigned char* p, int type, bool normalized) {
    switch (type) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT: {
            float f;
            std::memcpy(&f, p, 4);
            return f;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return normalized ? *p / 255.0f : *p;
        case TINYGLTF_COMPONENT_TYPE_BYTE: {
            const auto v = static_cast<float>(static_cast<std::int8_t>(*p));
            // The signed range has one value more below zero than above: -128 / 127 is about
            // -1.008 and is held at -1. The 16-bit case does the same with -32768.
            return normalized ? std::max(v / 127.0f, -1.0f) : v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            std::uint16_t v;
            std::memcpy(&v, p, 2);
            return normalized ? v / 65535.0f : static_cast<float>(v);
        }
        case TINYGLTF_COMPONENT_TYPE_SHORT: {
            std::int16_t v;
            std::memcpy(&v, p, 2);
            return normalized ? std::max(v / 32767.0f, -1.0f) : static_cast<float>(v);
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
            std::uint32_t v;
            std::memcpy(&v, p, 4);
            return static_cast<float>(v);
        }
        default: return 0.0f;
    }
}

// Signed and float types give 0 here, but uints and applySparse refuse them before they call this.
std::uint32_t componentAsUint(const unsigned char* p, int type) {
    switch (type) {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return *p;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            std::uint16_t v;
            std::memcpy(&v, p, 2);
            return v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
            std::uint32_t v;
            std::memcpy(&v, p, 4);
            return v;
        }
        default: return 0;
    }
}

// The loops below run over every vertex of a model (megabytes for a large one). They are written
// without early exits, in blocks of a fixed length whose results are kept lane by lane until the
// end, so that the compiler turns each block into a few vector instructions at the optimisation
// level release builds use; a failure is found once the pass is done.
constexpr std::size_t kBlock = 16;

/// 1 for an infinite or NaN float's bits, else 0.
constexpr std::uint32_t nonFinite(std::uint32_t bits) {
    // An IEEE float whose eight exponent bits are all set is infinite or NaN: 1.0f is 0x3F800000
    // and gives 0, infinity is 0x7F800000 and gives 1.
    return static_cast<std::uint32_t>((bits & 0x7F800000U) == 0x7F800000U);
}

/// True when none of the `count` floats is infinite or NaN.
bool allFinite(const float* values, std::size_t count) {
    // One flag per lane, gathered with OR, so that a block does not wait on the one before it. Of
    // 35 floats two blocks take 32, and the last 3 go into lanes 0 to 2.
    std::array<std::uint32_t, kBlock> bad{};
    std::size_t i = 0;
    for (; i + kBlock <= count; i += kBlock)
        for (std::size_t k = 0; k < kBlock; ++k)
            bad[k] |= nonFinite(std::bit_cast<std::uint32_t>(values[i + k]));
    for (std::size_t k = 0; i + k < count; ++k)
        bad[k] |= nonFinite(std::bit_cast<std::uint32_t>(values[i + k]));
    std::uint32_t any = 0;
    for (std::uint32_t b : bad) any |= b;
    return any == 0;
}

/// True when one of the `count` indices is `limit` or more.
bool anyAtLeast(const std::uint32_t* values, std::size_t count, std::uint32_t limit) {
    // Compared, not reduced to a maximum: the unsigned maximum has no vector form on x86-64's
    // baseline.
    std::array<std::uint32_t, kBlock> past{};
    // Same shape as allFinite: full blocks, then the rest, then the lanes joined. An empty list
    // gives false.
    std::size_t i = 0;
    for (; i + kBlock <= count; i += kBlock)
        for (std::size_t k = 0; k < kBlock; ++k)
            past[k] |= static_cast<std::uint32_t>(values[i + k] >= limit);
    for (std::size_t k = 0; i + k < count; ++k)
        past[k] |= static_cast<std::uint32_t>(values[i + k] >= limit);
    std::uint32_t any = 0;
    for (std::uint32_t p : past) any |= p;
    return any != 0;
}

// The rules of eachComponent, without branches (which would keep a block from vectorizing).

/// Points and directions mirrored on x: the sign bit of x flipped.
constexpr auto kMirror = [](float v, std::uint32_t c) {
    // Only the top bit is touched, and only for component 0: x = 2.5 becomes -2.5, while y and z
    // are XORed with 0.
    return std::bit_cast<float>(std::bit_cast<std::uint32_t>(v) ^
                                (static_cast<std::uint32_t>(c == 0) << 31));
};

/// Texture coordinates with v from the bottom: 1 - v.
constexpr auto kFlipV = [](float v, std::uint32_t c) {
    // isV is 1 for v and 0 for u, which picks the formula without a branch: v = 0.25 gives 0.25 *
    // -1 + 1 = 0.75, and u = 0.25 gives 0.25 * 1 + 0 = 0.25.
    const auto isV = static_cast<float>(c == 1);
    return v * (1.0f - 2.0f * isV) + isV;
};

/// Tangents mirrored on x, with w kept as the sign of the bitangent alone (-1 for w < 0, else 1).
constexpr auto kMirrorTangent = [](float v, std::uint32_t c) {
    const auto bits = std::bit_cast<std::uint32_t>(v);
    const std::uint32_t mirrored = bits ^ (static_cast<std::uint32_t>(c == 0) << 31);
    // Below zero: the sign bit and more than the sign bit (-0 is not below zero).
    const std::uint32_t sign = 0x3F800000U | (static_cast<std::uint32_t>(bits > 0x80000000U) << 31);
    // All bits set for w and none for x, y and z, so the masks below choose between the two
    // results. A w of -0.5 is 0xBF000000, above 0x80000000, and gives -1; a w of 0 gives 1.
    const std::uint32_t isW = 0U - static_cast<std::uint32_t>(c == 3);
    return std::bit_cast<float>((mirrored & ~isW) | (sign & isW));
};

/// Rewrites packed vectors of `Stride` floats in place: `rule(value, component)` gives each
/// float's new value from its old one and its place in its vector. False when one of the old
/// values was infinite or NaN (checked in the same pass).
template <std::size_t Stride, class Rule>
bool eachComponent(float* values, std::size_t count, const Rule& rule) {
    // The place of each float of a block, read from a table rather than computed, so that the
    // block vectorizes.
    static constexpr auto kPlace = [] {
        // A block is kBlock whole vectors, so it begins at component 0 wherever it lies. For a
        // stride of 3 that is 48 floats with the places 0, 1, 2, 0, 1, 2 and so on.
        std::array<std::uint32_t, kBlock * Stride> place{};
        for (std::size_t k = 0; k < place.size(); ++k)
            place[k] = static_cast<std::uint32_t>(k % Stride);
        return place;
    }();
    std::array<std::uint32_t, kPlace.size()> bad{};
    auto apply = [&](float* p, std::size_t n) {
        for (std::size_t k = 0; k < n; ++k) {
            // The old value has to be tested before the rule runs: kMirrorTangent turns a NaN in w
            // into 1 or -1, and the fault would no longer show.
            bad[k] |= nonFinite(std::bit_cast<std::uint32_t>(p[k]));
            p[k] = rule(p[k], kPlace[k]);
        }
    };
    const std::size_t floats = count * Stride;
    std::size_t i = 0;
    for (; i + kPlace.size() <= floats; i += kPlace.size()) apply(values + i, kPlace.size());
    // The rest is shorter than a block and begins on a vector boundary, so kPlace still fits it.
    apply(values + i, floats - i);
    std::uint32_t any = 0;
    for (std::uint32_t b : bad) any |= b;
    return any == 0;
}

// An accessor of a zero-filled or sparse kind carries no bytes to bound its count.
constexpr std::size_t kMaxUnbackedCount = std::size_t{1} << 24;

/// One checked run of elements in a buffer: `count` elements `stride` bytes apart.
struct Run {
    const unsigned char* data = nullptr;  ///< null: zeros
    std::size_t count = 0;
    // Bytes from the start of one element to the start of the next; viewRun sees to it that this
    // is no less than the element's size.
    std::size_t stride = 0;
    int componentType = 0;
};

class Importer {
public:
    // Keeps a view of the name and a reference to the reader, so both have to outlive the
    // importer.
    Importer(std::string_view assetName, const ModelFileReader& reader)
        : assetName_(assetName), reader_(reader) {}

    // The order of the steps matters. Nodes come first, as they give the parents, paths and
    // reached flags that the others use. Skins give the bind poses and joint counts that meshes
    // need, meshes show whether a default material is needed, and materials pull in the textures.
    // The result is moved out at the end, so an importer is good for one run.
    std::unique_ptr<ModelData> run(std::string_view bytes) {
        parse(bytes);
        checkExtensions();
        out_ = std::make_unique<ModelData>();
        readNodes();
        readSkins();
        readMeshes();
        readMaterials();
        readAnimations();
        out_->files = files_;
        out_->paths = paths_;
        return std::move(out_);
    }

private:
    // ---- parsing ----

    static bool expand(const std::string&, void*) { return true; }

    // Paths go back to tinygltf unchanged, so that the asset's reader is the one that resolves
    // them.
    static std::string samePath(const std::string& path, void*) { return path; }

    // Makes "./door.bin" and "door.bin" one key in the cache and one entry in the list of files.
    static std::string tidy(const std::string& path) {
        return path.starts_with("./") ? path.substr(2) : path;
    }

    /// tinygltf asks whether a file exists, then reads it: both go to the asset's reader, which
    /// reads once.
    static bool fileExists(const std::string& path, void* user) {
        // tinygltf's callbacks are plain functions, so the importer comes in through the user
        // pointer that parse registers.
        auto& self = *static_cast<Importer*>(user);
        return self.fetch(tidy(path)) != nullptr;
    }

    static bool readWholeFile(std::vector<unsigned char>* out, std::string* err,
                              const std::string& path, void* user) {
        auto& self = *static_cast<Importer*>(user);
        // Usually a cache hit, left there by fileExists. Without an earlier question the file is
        // read now.
        if (self.fetch(tidy(path)) == nullptr) {
            if (err != nullptr) *err = self.missing_;
            return false;
        }
        // Handed over, not copied: a buffer of a large model is megabytes. A file named twice
        // is read again the second time.
        auto it = self.cache_.find(tidy(path));
        *out = std::move(it->second);
        self.cache_.erase(it);
        return true;
    }

    // Gives the bytes from the cache, or asks the reader and caches them; null when there is no
    // reader or it fails. The pointer holds until readWholeFile takes the entry out.
    const std::vector<unsigned char>* fetch(const std::string& path) {
        if (auto it = cache_.find(path); it != cache_.end()) return &it->second;
        std::vector<unsigned char> bytes;
        std::string problem;
        if (!reader_ || !reader_(path, bytes, problem)) {
            // Only the first failure is kept, since it is the likeliest cause of what goes wrong
            // later. It reads like "the file door.bin it names cannot be read: <problem>".
            if (missing_.empty())
                missing_ = "the file " + path + " it names cannot be read" +
                           (problem.empty() ? std::string() : ": " + problem);
            return nullptr;
        }
        // A file that was handed over and is read again must not be listed twice.
        if (std::find(files_.begin(), files_.end(), path) == files_.end()) files_.push_back(path);
        return &cache_.emplace(path, std::move(bytes)).first->second;
    }

    // Stands in for tinygltf's image decoder and just copies the encoded bytes aside. texture()
    // decodes them later, so an image that no material uses is never decoded.
    static bool keepImageBytes(tg::Image* image, const int index, std::string*, std::string*, int,
                               int, const unsigned char* bytes, int size, void* user) {
        auto& self = *static_cast<Importer*>(user);
        if (index < 0) return false;
        const auto i = static_cast<std::size_t>(index);
        // The list grows to the highest index seen; images that were skipped keep an empty string,
        // which texture() reports as having no data.
        if (self.imageBytes_.size() <= i) self.imageBytes_.resize(i + 1);
        self.imageBytes_[i].assign(reinterpret_cast<const char*>(bytes),
                                   static_cast<std::size_t>(size));
        image->width = image->height = 0;
        return true;
    }

    void parse(std::string_view bytes) {
        // tinygltf takes the length as an unsigned int, so a larger size would be cut short by the
        // cast below.
        if (bytes.size() > std::numeric_limits<unsigned int>::max())
            fail("the file is larger than 4 GiB");
        tg::TinyGLTF loader;
        // The callbacks have to be set before loading, because the load itself fetches buffers and
        // images. The null entry is the one for writing, which reading a model does not need.
        loader.SetFsCallbacks({&fileExists, &samePath, &readWholeFile, nullptr, this});
        loader.SetImageLoader(&keepImageBytes, this);
        std::string err;
        std::string warn;
        const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
        const auto size = static_cast<unsigned int>(bytes.size());
        // A GLB begins with the four bytes "glTF"; whatever does not is parsed as JSON.
        const bool binary = bytes.size() >= 4 && bytes.substr(0, 4) == "glTF";
        const bool ok =
            binary ? loader.LoadBinaryFromMemory(&model_, &err, &warn, data, size, "")
                   : loader.LoadASCIIFromString(&model_, &err, &warn, bytes.data(), size, "");
        if (!ok) {
            // A file that could not be read says more than tinygltf's own message, so it is
            // reported first.
            if (!missing_.empty()) fail(missing_);
            while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
            fail((binary ? "not a valid binary glTF: " : "not a valid glTF: ") +
                 (err.empty() ? std::string("tinygltf refused it") : err));
        }
        // "2.0" and a later "2.1" pass, "1.0" does not.
        if (!model_.asset.version.starts_with("2."))
            fail("glTF version " + model_.asset.version + " is not 2.x");
    }

    void checkExtensions() {
        static const std::set<std::string> supported = {"KHR_materials_emissive_strength",
                                                        "KHR_mesh_quantization"};
        // Only extensions the file requires are a reason to refuse it. One that is merely used is
        // passed over, and the model loads without it.
        for (const std::string& e : model_.extensionsRequired)
            if (!supported.contains(e))
                fail("it requires the glTF extension " + e + ", which is not supported");
    }

    // ---- accessors ----

    const tg::Accessor& accessor(int index, const std::string& what) const {
        // Each reading method looks its accessor up through this, so an index from the file is
        // checked before it is followed; -1 is refused as well.
        if (index < 0 || static_cast<std::size_t>(index) >= model_.accessors.size())
            fail(what + " names the accessor " + std::to_string(index) + ", which does not exist");
        return model_.accessors[static_cast<std::size_t>(index)];
    }

    /// `count` elements of `elementSize` bytes from a buffer view, checked against the view and
    /// its buffer.
    Run viewRun(int viewIndex, std::size_t offset, std::size_t count, std::size_t elementSize,
                int componentType, bool strided, const std::string& what) const {
        if (viewIndex < 0 || static_cast<std::size_t>(viewIndex) >= model_.bufferViews.size())
            fail(what + " names the buffer view " + std::to_string(viewIndex) +
                 ", which does not exist");
        const tg::BufferView& view = model_.bufferViews[static_cast<std::size_t>(viewIndex)];
        if (view.buffer < 0 || static_cast<std::size_t>(view.buffer) >= model_.buffers.size())
            fail("the buffer view " + std::to_string(viewIndex) + " names the buffer " +
                 std::to_string(view.buffer) + ", which does not exist");
        const tg::Buffer& buffer = model_.buffers[static_cast<std::size_t>(view.buffer)];
        // The offset is compared first, so that the subtraction on the next line cannot wrap below
        // zero.
        if (view.byteOffset > buffer.data.size() ||
            view.byteLength > buffer.data.size() - view.byteOffset)
            fail("the buffer view " + std::to_string(viewIndex) + " reaches past its buffer");
        // Only accessors follow the view's stride; sparse indices and values are passed with
        // `strided` false and are tightly packed. A stride of 0 also means packed.
        const std::size_t stride = strided && view.byteStride != 0 ? view.byteStride : elementSize;
        if (stride < elementSize)
            fail("the buffer view " + std::to_string(viewIndex) + " has a stride of " +
                 std::to_string(stride) + " bytes, less than its " + std::to_string(elementSize) +
                 "-byte elements");
        if (count > 0) {
            // offset + (count - 1) * stride + elementSize <= byteLength, without overflow.
            const std::size_t length = view.byteLength;
            // Each subtraction is covered by the test before it. With a view of 100 bytes, an
            // offset of 4 and 12-byte elements at stride 12, (100 - 4 - 12) / 12 = 7, so 8
            // elements fit and end exactly at byte 100, while 9 are refused.
            if (offset > length || elementSize > length - offset ||
                (count - 1) > (length - offset - elementSize) / stride)
                fail(what + " reaches past its buffer view " + std::to_string(viewIndex));
        }
        // The pointer leads into the model's own buffer, so a Run is good only while model_ keeps
        // it.
        return {buffer.data.data() + view.byteOffset + offset, count, stride, componentType};
    }

    /// The accessor's elements as floats, `components` per element, sparse values applied.
    std::vector<float> floats(int index, int components, const std::string& what) const {
        std::vector<float> out;
        // readFloats asks for its room only after the count has been checked, so a false count in
        // the file does not lead to a huge allocation.
        readFloats(index, components, what, [&](std::size_t n) {
            out.resize(n);
            return out.data();
        });
        return out;
    }

    /// The same, straight into vectors of N floats, each float then rewritten by `rule` (as
    /// eachComponent does it).
    template <int N, class Rule>
    std::vector<glm::vec<N, float>> vectors(int index, const std::string& what,
                                            const Rule& rule) const {
        using Vec = glm::vec<N, float>;
        const tg::Accessor& a = accessor(index, what);
        // Quantised, sparse or zero-filled accessors do not pass here and take the general way
        // below, which gives the same vectors more slowly.
        if (a.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT && componentCount(a.type) == N &&
            a.bufferView >= 0 && !a.sparse.isSparse) {
            // The common case: packed floats, copied as they are, checked as they are rewritten.
            const Run run = viewRun(a.bufferView, a.byteOffset, a.count, sizeof(Vec),
                                    a.componentType, true, what);
            // An interleaved view has a larger stride, and a file's offset need not suit a float;
            // either one rules out reading the bytes as an array of vectors.
            if (run.stride == sizeof(Vec) &&
                reinterpret_cast<std::uintptr_t>(run.data) % alignof(Vec) == 0) {
                const auto* first = reinterpret_cast<const Vec*>(run.data);
                std::vector<Vec> out(first, first + a.count);
                if (!eachComponent<N>(reinterpret_cast<float*>(out.data()), out.size(), rule))
                    fail(what + " holds a value that is not a finite number");
                return out;
            }
        }
        std::vector<Vec> out;
        readFloats(index, N, what, [&](std::size_t n) {
            // `n` counts floats: 100 vectors of 3 ask for 300, and the vector list gets 300 / 3 =
            // 100 elements.
            out.resize(n / N);
            return reinterpret_cast<float*>(out.data());
        });
        // The answer can be dropped here, because readFloats has already refused values that are
        // not finite.
        eachComponent<N>(reinterpret_cast<float*>(out.data()), out.size(), rule);
        return out;
    }

    /// Reads into the floats that `allocate(count)` gives.
    template <class Allocate>
    void readFloats(int index, int components, const std::string& what,
                    const Allocate& allocate) const {
        // Fills the caller's floats in three steps: zeros or the buffer view's elements, then the
        // sparse replacements, then the check for finite values. Both the type and the number of
        // components must be right before sizes are worked out from them.
        const tg::Accessor& a = accessor(index, what);
        if (componentCount(a.type) != components || componentSize(a.componentType) == 0)
            fail(what + " has the wrong type (accessor " + std::to_string(index) + ")");
        const std::size_t elementSize =
            componentSize(a.componentType) * static_cast<std::size_t>(components);
        const auto n = static_cast<std::size_t>(components);
        float* out = nullptr;
        if (a.bufferView < 0) {
            // With no buffer view there are no bytes to hold the count against, so the limit of
            // 2^24 = 16,777,216 elements stands in; for vectors of 3 floats that is still 192 MiB.
            if (a.count > kMaxUnbackedCount)
                fail(what + " has " + std::to_string(a.count) + " elements and no data");
            out = allocate(a.count * n);
            std::fill(out, out + a.count * n, 0.0f);
        } else {
            const Run run = viewRun(a.bufferView, a.byteOffset, a.count, elementSize,
                                    a.componentType, true, what);
            out = allocate(a.count * n);
            // Packed floats already have the wanted layout and go over in one copy. Integers and
            // interleaved floats are converted one component at a time.
            if (a.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT && run.stride == elementSize) {
                if (a.count > 0) std::memcpy(out, run.data, a.count * n * sizeof(float));
            } else {
                const std::size_t size = componentSize(a.componentType);
                for (std::size_t e = 0; e < a.count; ++e)
                    for (std::size_t c = 0; c < n; ++c)
                        out[e * n + c] = componentAsFloat(run.data + e * run.stride + c * size,
                                                          a.componentType, a.normalized);
            }
        }
        // Sparse values replace elements of the base, so the base has to be in place first. The
        // check after it then covers the final values, the replacements included.
        if (a.sparse.isSparse) applySparse(a, index, out, n, elementSize, what);
        if (!allFinite(out, a.count * n)) fail(what + " holds a value that is not a finite number");
    }

    void applySparse(const tg::Accessor& a, int index, float* out, std::size_t n,
                     std::size_t elementSize, const std::string& what) const {
        const std::string sparseWhat = what + " (sparse, accessor " + std::to_string(index) + ")";
        // The first test keeps a negative count from becoming a huge one in the cast. A count
        // equal to the accessor's own is allowed and replaces everything.
        if (a.sparse.count < 0 || static_cast<std::size_t>(a.sparse.count) > a.count)
            fail(sparseWhat + " replaces more elements than it has");
        const auto count = static_cast<std::size_t>(a.sparse.count);
        const int indexType = a.sparse.indices.componentType;
        if (indexType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
            indexType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
            indexType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)
            fail(sparseWhat + " has indices of a type glTF does not allow");
        if (a.sparse.indices.byteOffset < 0 || a.sparse.values.byteOffset < 0)
            fail(sparseWhat + " has a negative offset");
        // Both runs hold `count` entries, index i belonging to value i, and each is checked
        // against its own buffer view.
        const Run indices = viewRun(a.sparse.indices.bufferView,
                                    static_cast<std::size_t>(a.sparse.indices.byteOffset), count,
                                    componentSize(indexType), indexType, false, sparseWhat);
        const Run values = viewRun(a.sparse.values.bufferView,
                                   static_cast<std::size_t>(a.sparse.values.byteOffset), count,
                                   elementSize, a.componentType, false, sparseWhat);
        const std::size_t size = componentSize(a.componentType);
        for (std::size_t i = 0; i < count; ++i) {
            // If an element is named twice, the later value stands.
            const std::uint32_t at = componentAsUint(indices.data + i * indices.stride, indexType);
            // This is the bound for the write below; the indices are file data and were not looked
            // at earlier.
            if (at >= a.count) fail(sparseWhat + " replaces an element past its end");
            for (std::size_t c = 0; c < n; ++c)
                out[at * n + c] = componentAsFloat(values.data + i * values.stride + c * size,
                                                   a.componentType, a.normalized);
        }
    }

    /// Unsigned integers (indices, joints), `components` per element.
    std::vector<std::uint32_t> uints(int index, int components, const std::string& what) const {
        const tg::Accessor& a = accessor(index, what);
        // Refuses signed and float components before anything is read, so that a negative index
        // cannot turn into a large unsigned one.
        if (a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
            a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
            a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)
            fail(what + " does not hold unsigned integers (accessor " + std::to_string(index) +
                 ")");
        if (componentCount(a.type) != components)
            fail(what + " has the wrong type (accessor " + std::to_string(index) + ")");
        // Sparse accessors are rare enough to go through the float reader, which applies the
        // replacements, and back to integers.
        if (a.sparse.isSparse) {
            std::vector<float> values = floats(index, components, what);
            std::vector<std::uint32_t> out(values.size());
            for (std::size_t i = 0; i < values.size(); ++i)
                out[i] = static_cast<std::uint32_t>(values[i]);
            return out;
        }
        const auto n = static_cast<std::size_t>(components);
        // As in readFloats, an accessor without a buffer view stands for zeros, under the same
        // limit.
        if (a.bufferView < 0) {
            if (a.count > kMaxUnbackedCount)
                fail(what + " has " + std::to_string(a.count) + " elements and no data");
            return std::vector<std::uint32_t>(a.count * n, 0);
        }
        const std::size_t size = componentSize(a.componentType);
        const Run run =
            viewRun(a.bufferView, a.byteOffset, a.count, size * n, a.componentType, true, what);
        // 32-bit values that are packed and aligned are copied as an array. Bytes and shorts have
        // to be widened one by one below.
        if (a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT && run.stride == size * n &&
            reinterpret_cast<std::uintptr_t>(run.data) % alignof(std::uint32_t) == 0) {
            const auto* first = reinterpret_cast<const std::uint32_t*>(run.data);
            return std::vector<std::uint32_t>(first, first + a.count * n);
        }
        std::vector<std::uint32_t> out(a.count * n);
        {
            for (std::size_t e = 0; e < a.count; ++e)
                for (std::size_t c = 0; c < n; ++c)
                    out[e * n + c] =
                        componentAsUint(run.data + e * run.stride + c * size, a.componentType);
        }
        return out;
    }

    // ---- nodes ----

    void readNodes() {
        const std::size_t count = model_.nodes.size();
        // -1 marks a node without a parent; skins and the choice of roots read it the same way.
        parents_.assign(count, -1);
        for (std::size_t i = 0; i < count; ++i) {
            for (int child : model_.nodes[i].children) {
                if (child < 0 || static_cast<std::size_t>(child) >= count)
                    fail("the node " + std::to_string(i) + " has the child " +
                         std::to_string(child) + ", which does not exist");
                if (static_cast<std::size_t>(child) == i)
                    fail("the node " + std::to_string(i) + " is its own child");
                // A child that one parent lists twice is caught here too. With one parent at most,
                // each node can be reached by one way only, so placeNode fills it once.
                if (parents_[static_cast<std::size_t>(child)] != -1)
                    fail("the node " + std::to_string(child) + " has two parents");
                parents_[static_cast<std::size_t>(child)] = static_cast<int>(i);
            }
        }
        // Walks up from each node. Coming back to the node itself shows a cycle; a node that only
        // hangs below a cycle never meets itself, and for it the walk is stopped once it has taken
        // more steps than there are nodes.
        for (std::size_t i = 0; i < count; ++i) {
            std::size_t steps = 0;
            for (int p = parents_[i]; p != -1; p = parents_[static_cast<std::size_t>(p)])
                if (++steps > count || static_cast<std::size_t>(p) == i)
                    fail("the node " + std::to_string(i) + " is its own ancestor");
        }

        std::vector<int> roots;
        // The file's default scene is used, else its first; -1 is left only when it has no scene,
        // and then the parentless nodes are the roots.
        int scene =
            model_.defaultScene >= 0 ? model_.defaultScene : (model_.scenes.empty() ? -1 : 0);
        if (scene >= 0) {
            if (static_cast<std::size_t>(scene) >= model_.scenes.size())
                fail("the default scene " + std::to_string(scene) + " does not exist");
            for (int n : model_.scenes[static_cast<std::size_t>(scene)].nodes) {
                if (n < 0 || static_cast<std::size_t>(n) >= count)
                    fail("the scene names the node " + std::to_string(n) +
                         ", which does not exist");
                // A root with a parent could be walked twice, once as a root and once below its
                // parent.
                if (parents_[static_cast<std::size_t>(n)] != -1)
                    fail("the scene names the node " + std::to_string(n) + ", which has a parent");
                if (std::find(roots.begin(), roots.end(), n) != roots.end())
                    fail("the scene names the node " + std::to_string(n) + " twice");
                roots.push_back(n);
            }
        } else {
            for (std::size_t i = 0; i < count; ++i)
                if (parents_[i] == -1) roots.push_back(static_cast<int>(i));
        }

        // Sized once and indexed like the glTF nodes, so children, joints and roots keep their
        // numbers. Nodes outside the scene keep an entry too, with an empty path and reached_
        // false.
        out_->nodes.resize(count);
        paths_.assign(count, std::string());
        reached_.assign(count, false);
        UniqueNames rootNames;
        for (int r : roots) {
            placeNode(r, rootNames, "", 1);
            out_->roots.push_back(r);
        }
    }

    // Deeper trees are refused rather than walked: every walk of a tree (here, instantiate,
    // destroy) recurses.
    static constexpr int kMaxDepth = 256;

    // Names the node among its siblings, builds its path and goes down. Roots count as depth 1, so
    // a chain of 256 nodes is taken and one of 257 is refused.
    void placeNode(int index, UniqueNames& siblings, const std::string& parentPath, int depth) {
        const auto i = static_cast<std::size_t>(index);
        if (depth > kMaxDepth)
            fail("the node hierarchy is deeper than " + std::to_string(kMaxDepth) + " levels");
        const tg::Node& node = model_.nodes[i];
        // This reference lives through the recursion only because readNodes has sized the list
        // beforehand and nothing here grows it.
        ModelNode& made = out_->nodes[i];
        made.name = siblings.take(node.name, "Node", i);
        paths_[i] = parentPath.empty() ? made.name : parentPath + "/" + made.name;
        reached_[i] = true;
        readPlacement(node, made, i);
        // A fresh set for each parent: two nodes named "Handle" under different parents both keep
        // the name, since their paths differ.
        UniqueNames children;
        for (int child : node.children) {
            made.children.push_back(child);
            placeNode(child, children, paths_[i], depth + 1);
        }
    }

    static void readPlacement(const tg::Node& node, ModelNode& made, std::size_t index) {
        auto finite = [&](const std::vector<double>& values) {
            for (double v : values)
                if (!std::isfinite(v))
                    fail("the node " + std::to_string(index) +
                         " has a placement that is not finite");
        };
        // These lists may be empty, in which case the check passes and the placement keeps its
        // default.
        finite(node.matrix);
        finite(node.translation);
        finite(node.rotation);
        finite(node.scale);
        // A matrix wins: translation, rotation and scale are not read after it. glTF stores it
        // column by column, as glm does, so entry 4 * c + r goes to m[c][r].
        if (node.matrix.size() == 16) {
            glm::mat4 m(1.0f);
            for (int c = 0; c < 4; ++c)
                for (int r = 0; r < 4; ++r) m[c][r] = static_cast<float>(node.matrix[c * 4 + r]);
            m = mirrored(m);
            made.position = glm::vec3(m[3]);
            // The columns are the turned and scaled axes, so their lengths are the scale and what
            // is left after dividing by it is the rotation.
            glm::vec3 axes[3] = {glm::vec3(m[0]), glm::vec3(m[1]), glm::vec3(m[2])};
            glm::vec3 scale{glm::length(axes[0]), glm::length(axes[1]), glm::length(axes[2])};
            // A negative determinant means the matrix mirrors, which no quaternion can express, so
            // the sign goes into scale.x. For the diagonal (-2, 1, 1) the lengths are 2, 1, 1, the
            // scale becomes (-2, 1, 1), and dividing by it leaves the identity as rotation.
            if (glm::dot(glm::cross(axes[0], axes[1]), axes[2]) < 0.0f) scale.x = -scale.x;
            // An axis of length 0 is left as it is, to keep the division from making NaN.
            for (int k = 0; k < 3; ++k)
                if (scale[k] != 0.0f) axes[k] /= scale[k];
            made.scale = scale;
            made.rotation = glm::normalize(glm::quat_cast(glm::mat3(axes[0], axes[1], axes[2])));
            return;
        }
        if (node.translation.size() == 3)
            made.position =
                mirrored(glm::vec3(node.translation[0], node.translation[1], node.translation[2]));
        if (node.rotation.size() == 4) {
            // glTF lists a quaternion as x, y, z, w and glm's constructor wants w first, hence the
            // index 3 at the front.
            glm::quat q(static_cast<float>(node.rotation[3]), static_cast<float>(node.rotation[0]),
                        static_cast<float>(node.rotation[1]), static_cast<float>(node.rotation[2]));
            const float length = glm::length(q);
            // Quaternions of other lengths are made unit, and one of length 0, which has no
            // direction, becomes no rotation.
            made.rotation = length > 0.0f ? mirrored(q / length) : glm::quat(1, 0, 0, 0);
        }
        // Scale is not mirrored: a scale along the axes commutes with the mirror, so M·S·M is S.
        if (node.scale.size() == 3)
            made.scale = {static_cast<float>(node.scale[0]), static_cast<float>(node.scale[1]),
                          static_cast<float>(node.scale[2])};
    }

    // ---- skins ----

    void readSkins() {
        for (std::size_t s = 0; s < model_.skins.size(); ++s) {
            const tg::Skin& skin = model_.skins[s];
            const std::string what = "the skin " + skinLabel(s);
            // Checked before the joints are read. It also bounds the joint indices, so that
            // readWeights can store them in 16 bits.
            if (skin.joints.size() > SkinnedMeshRenderer::kMaxBones)
                fail(what + " has " + std::to_string(skin.joints.size()) +
                     " joints, more than the " + std::to_string(SkinnedMeshRenderer::kMaxBones) +
                     " a skinned mesh takes");
            ModelSkin made;
            std::set<int> joints;
            for (int j : skin.joints) {
                if (j < 0 || static_cast<std::size_t>(j) >= model_.nodes.size())
                    fail(what + " names the joint node " + std::to_string(j) +
                         ", which does not exist");
                // The list keeps the file's order, by which vertices and matrices count; the set
                // beside it only answers whether a node is a joint.
                made.joints.push_back(j);
                joints.insert(j);
            }
            if (skin.skeleton >= 0) {
                if (static_cast<std::size_t>(skin.skeleton) >= model_.nodes.size())
                    fail(what + " names the skeleton node " + std::to_string(skin.skeleton) +
                         ", which does not exist");
                made.rootBone = skin.skeleton;
            } else {
                // Takes the first joint whose parent is not a joint of this skin. With the joints
                // 5, 6 and 7, where 5 hangs from node 2 and the others from 5, that is 5. A joint
                // without a parent has -1 there, which is not in the set, so it counts too.
                for (int j : made.joints)
                    if (!joints.contains(parents_[static_cast<std::size_t>(j)])) {
                        made.rootBone = j;
                        break;
                    }
            }
            // A skin without matrices keeps identities, which glTF gives as the meaning of leaving
            // them out.
            std::vector<glm::mat4> bindposes(made.joints.size(), glm::mat4(1.0f));
            if (skin.inverseBindMatrices >= 0) {
                const std::vector<float> m =
                    floats(skin.inverseBindMatrices, 16, what + "'s inverse bind matrices");
                // More matrices than joints are accepted and the extra ones ignored; fewer would
                // leave the copy below reading past the end.
                if (m.size() / 16 < made.joints.size())
                    fail(what + " has fewer inverse bind matrices than joints");
                for (std::size_t j = 0; j < made.joints.size(); ++j) {
                    glm::mat4 b;
                    // Sixteen floats in column order are exactly glm's layout, so the matrix can
                    // be copied whole and then mirrored.
                    std::memcpy(&b[0][0], m.data() + j * 16, sizeof b);
                    bindposes[j] = mirrored(b);
                }
            }
            // Goes in step with out_->skins: the same index finds the bind poses here and the
            // joints there.
            bindposes_.push_back(std::move(bindposes));
            out_->skins.push_back(std::move(made));
        }
        // Runs over the nodes outside the scene too, so a wrong skin index refuses the model
        // wherever it stands.
        for (std::size_t i = 0; i < model_.nodes.size(); ++i) {
            const int skin = model_.nodes[i].skin;
            if (skin >= 0 && static_cast<std::size_t>(skin) >= model_.skins.size())
                fail("the node " + std::to_string(i) + " names the skin " + std::to_string(skin) +
                     ", which does not exist");
            out_->nodes[i].skin = skin;
        }
    }

    std::string skinLabel(std::size_t index) const {
        // Used in messages, where an unnamed skin goes by its index.
        const std::string& name = model_.skins[index].name;
        return name.empty() ? std::to_string(index) : name;
    }

    // ---- meshes ----

    void readMeshes() {
        // One engine mesh per glTF mesh and skin it is used with (a skin fixes its bind poses).
        std::map<std::pair<int, int>, int> made;
        for (std::size_t i = 0; i < model_.nodes.size(); ++i) {
            const tg::Node& node = model_.nodes[i];
            if (node.mesh < 0) continue;
            if (static_cast<std::size_t>(node.mesh) >= model_.meshes.size())
                fail("the node " + std::to_string(i) + " names the mesh " +
                     std::to_string(node.mesh) + ", which does not exist");
            // The mesh index is checked before this, so a wrong one is refused even on a node
            // outside the scene; a mesh that only such nodes use is not built.
            if (!reached_[i]) continue;
            const std::pair<int, int> key{node.mesh, node.skin};
            auto it = made.find(key);
            if (it == made.end()) {
                // The index is noted before the mesh exists; it holds because buildMesh adds
                // exactly one mesh at the end of the list.
                it = made.emplace(key, static_cast<int>(out_->meshes.size())).first;
                buildMesh(node.mesh, node.skin);
            }
            out_->nodes[i].mesh = it->second;
            // The list may still hold -1 for primitives without a material. readMaterials replaces
            // it in the nodes later.
            out_->nodes[i].materials = meshMaterials_[static_cast<std::size_t>(it->second)];
        }
    }

    // One primitive's vertices, already in the engine's space. A list is either empty or as long
    // as the positions, except for the triangles, whose indices count from this primitive's first
    // vertex.
    struct PrimitiveData {
        std::vector<glm::vec3> positions;
        std::vector<glm::vec3> normals;
        std::vector<glm::vec4> tangents;
        std::vector<glm::vec2> uv;
        std::vector<std::uint32_t> triangles;  // in the engine's winding
        std::vector<BoneWeight> weights;
    };

    // Works in two passes, because whether a primitive needs filler tangents or texture
    // coordinates is known only once the others have been read. The bind poses have to be there
    // already, so readSkins must have run.
    void buildMesh(int meshIndex, int skin) {
        const tg::Mesh& source = model_.meshes[static_cast<std::size_t>(meshIndex)];
        const std::string label = source.name.empty() ? std::to_string(meshIndex) : source.name;
        auto mesh = std::make_shared<Mesh>();
        // The suffix for a name that comes again is the mesh's index: mesh 2, "Body", used with
        // two skins gives "Body" and "Body_2".
        std::string name =
            meshNames_.take(source.name, "Mesh", static_cast<std::size_t>(meshIndex));
        mesh->name = name;
        meshPartNames_.push_back(name);
        std::vector<int> materials;
        std::vector<PrimitiveData> parts;
        bool anyTangents = false;
        bool anyUv = false;
        for (std::size_t p = 0; p < source.primitives.size(); ++p) {
            const tg::Primitive& primitive = source.primitives[p];
            const std::string what = "the mesh " + label + " primitive " + std::to_string(p);
            PrimitiveData data;
            // A primitive left out adds neither a part nor a material, so the two lists stay in
            // step.
            if (!readPrimitive(primitive, skin, what, data)) continue;
            anyTangents = anyTangents || !data.tangents.empty();
            anyUv = anyUv || !data.uv.empty();
            if (primitive.material >= 0 &&
                static_cast<std::size_t>(primitive.material) >= model_.materials.size())
                fail(what + " names the material " + std::to_string(primitive.material) +
                     ", which does not exist");
            // -1, for no material, is kept as it is; readMaterials looks for it.
            materials.push_back(primitive.material);
            parts.push_back(std::move(data));
        }
        for (PrimitiveData& data : parts) {
            // Taken before join adds this primitive's vertices: it is what its indices have to be
            // shifted by.
            const auto base = static_cast<std::uint32_t>(mesh->vertices.size());
            // Written as a subtraction so that the test itself cannot overflow.
            if (data.positions.size() > std::numeric_limits<std::uint32_t>::max() - base)
                fail("the mesh " + label + " has more vertices than 32-bit indices reach");
            const auto start = static_cast<std::uint32_t>(mesh->triangles.size());
            // Read now, since join may move the positions away and leave the list empty.
            const std::size_t count = data.positions.size();
            // An attribute that one primitive has must cover the vertices of the others, or the
            // later entries would belong to the wrong vertices. Zeros fill the gap.
            if (anyTangents && data.tangents.empty()) data.tangents.assign(count, glm::vec4(0));
            if (anyUv && data.uv.empty()) data.uv.assign(count, glm::vec2(0));
            join(mesh->vertices, data.positions);
            join(mesh->normals, data.normals);
            join(mesh->tangents, data.tangents);
            join(mesh->uv, data.uv);
            join(mesh->boneWeights, data.weights);
            // The first primitive's indices need no shift, so the whole list is taken over without
            // copying.
            if (base == 0 && mesh->triangles.empty()) {
                mesh->triangles = std::move(data.triangles);
            } else {
                // With 100 vertices before it, this primitive's index 3 becomes 103.
                for (std::uint32_t index : data.triangles) mesh->triangles.push_back(base + index);
            }
            // A submesh is its first place in the index list and the number of indices from there.
            // The submeshes come in the order of `materials`.
            mesh->submeshes.push_back(
                {start, static_cast<std::uint32_t>(mesh->triangles.size()) - start});
        }
        if (skin >= 0) mesh->bindposes = bindposes_[static_cast<std::size_t>(skin)];
        out_->meshes.push_back(std::move(mesh));
        meshMaterials_.push_back(std::move(materials));
    }

    /// Appends `part` to `whole`, taking it whole when it is the first.
    template <class T>
    static void join(std::vector<T>& whole, std::vector<T>& part) {
        // Moving leaves the first part's vectors in place instead of copying them. `part` should
        // not be read afterwards.
        if (whole.empty()) {
            whole = std::move(part);
        } else {
            whole.insert(whole.end(), part.begin(), part.end());
        }
    }

    /// False for a primitive that draws no triangles (left out with a warning).
    bool readPrimitive(const tg::Primitive& primitive, int skin, const std::string& what,
                       PrimitiveData& data) {
        // An unset mode is negative here and means triangles, glTF's default.
        const int mode = primitive.mode < 0 ? TINYGLTF_MODE_TRIANGLES : primitive.mode;
        if (mode != TINYGLTF_MODE_TRIANGLES && mode != TINYGLTF_MODE_TRIANGLE_STRIP &&
            mode != TINYGLTF_MODE_TRIANGLE_FAN) {
            out_->warnings.push_back(what + " draws points or lines and is left out");
            return false;
        }
        // -1 stands for an attribute the primitive does not have.
        auto attribute = [&](const char* name) {
            auto it = primitive.attributes.find(name);
            return it == primitive.attributes.end() ? -1 : it->second;
        };
        const int position = attribute("POSITION");
        if (position < 0) {
            out_->warnings.push_back(what + " has no positions and is left out");
            return false;
        }
        data.positions = vectors<3>(position, what + "'s positions", kMirror);
        // The positions set the number of vertices that the other attributes and the indices are
        // held to.
        const std::size_t count = data.positions.size();
        auto sameCount = [&](std::size_t n, const char* name) {
            if (n != count)
                fail(what + " has " + std::to_string(n) + " " + name + " for " +
                     std::to_string(count) + " vertices");
        };
        if (int a = attribute("NORMAL"); a >= 0) {
            data.normals = vectors<3>(a, what + "'s normals", kMirror);
            sameCount(data.normals.size(), "normals");
            normalize(data.normals);
        }
        if (int a = attribute("TANGENT"); a >= 0) {
            // Mirroring flips the bitangent and so does flipping v: w stays, as a sign.
            data.tangents = vectors<4>(a, what + "'s tangents", kMirrorTangent);
            sameCount(data.tangents.size(), "tangents");
        }
        if (int a = attribute("TEXCOORD_0"); a >= 0) {
            data.uv = vectors<2>(a, what + "'s texture coordinates", kFlipV);
            sameCount(data.uv.size(), "texture coordinates");
        }
        std::vector<std::uint32_t> indices;
        if (primitive.indices >= 0) {
            indices = uints(primitive.indices, 1, what + "'s indices");
            // The size test keeps the cast honest: with more vertices than 32 bits can count, no
            // 32-bit index could be past them anyway. The quick pass only says that there is a bad
            // index; the slower search for which one runs on failure alone.
            if (count <= std::numeric_limits<std::uint32_t>::max() &&
                anyAtLeast(indices.data(), indices.size(), static_cast<std::uint32_t>(count))) {
                // Named by the first that is.
                const auto past = *std::find_if(indices.begin(), indices.end(),
                                                [&](std::uint32_t i) { return i >= count; });
                fail(what + " has the index " + std::to_string(past) + ", past its " +
                     std::to_string(count) + " vertices");
            }
        } else {
            // Without indices the vertices are drawn in their order, so they are numbered 0, 1, 2
            // and so on, and the code below has one case to deal with.
            indices.resize(count);
            for (std::size_t i = 0; i < count; ++i) indices[i] = static_cast<std::uint32_t>(i);
        }
        data.triangles = triangles(std::move(indices), mode);
        // Needs the finished triangles, because the side a computed normal points to follows from
        // their winding.
        if (data.normals.empty()) data.normals = normalsOf(data.positions, data.triangles);
        if (skin >= 0) readWeights(primitive, skin, what, count, data);
        return true;
    }

    /// Triangles in the engine's winding: glTF's counter-clockwise fronts, once mirrored, are
    /// turned round to the engine's clockwise ones.
    static std::vector<std::uint32_t> triangles(std::vector<std::uint32_t> in, int mode) {
        if (mode == TINYGLTF_MODE_TRIANGLES) {
            // Drops indices left over at the end that make no full triangle: of 7, 6 are kept.
            // Swapping the second and third corner then turns each triangle round.
            in.resize(in.size() - in.size() % 3);
            for (std::size_t i = 0; i + 2 < in.size(); i += 3) std::swap(in[i + 1], in[i + 2]);
            return in;
        }
        std::vector<std::uint32_t> out;
        auto add = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
            out.push_back(a);
            out.push_back(c);
            out.push_back(b);
        };
        if (mode == TINYGLTF_MODE_TRIANGLE_STRIP) {
            // Every other triangle of a strip runs the opposite way, so its first two corners are
            // exchanged before add turns it. The strip 0, 1, 2, 3 gives (0, 2, 1) and (2, 3, 1).
            for (std::size_t i = 0; i + 2 < in.size(); ++i) {
                if (i % 2 == 0) {
                    add(in[i], in[i + 1], in[i + 2]);
                } else {
                    add(in[i + 1], in[i], in[i + 2]);
                }
            }
        } else {
            // Each triangle shares the first corner: the fan 0, 1, 2, 3 gives (0, 2, 1) and (0, 3,
            // 2). Fewer than three indices give none, and in[0] is then not read.
            for (std::size_t i = 1; i + 1 < in.size(); ++i) add(in[0], in[i], in[i + 1]);
        }
        return out;
    }

    /// Normals of other lengths made unit (glTF asks for unit normals; not every exporter
    /// writes them). A pass that finds them all unit already writes nothing.
    static void normalize(std::vector<glm::vec3>& normals) {
        // The first pass only looks, in blocks like allFinite. The rewriting pass with its square
        // roots runs when a normal was found off.
        std::array<std::uint32_t, kBlock> lanes{};
        auto check = [&](const glm::vec3* p, std::size_t n) {
            for (std::size_t k = 0; k < n; ++k) {
                const float squared = p[k].x * p[k].x + p[k].y * p[k].y + p[k].z * p[k].z;
                // Compares the squared length, which saves the root; close to 1 its error is about
                // twice that of the length.
                lanes[k] |= static_cast<std::uint32_t>(std::abs(squared - 1.0f) > 1e-5f);
            }
        };
        std::size_t i = 0;
        for (; i + kBlock <= normals.size(); i += kBlock) check(&normals[i], kBlock);
        check(normals.data() + i, normals.size() - i);
        std::uint32_t off = 0;
        for (std::uint32_t lane : lanes) off |= lane;
        if (off == 0) return;
        for (auto& n : normals) {
            const float squared = glm::dot(n, n);
            // A zero normal has no direction and is left as it is, which also avoids dividing by
            // 0.
            if (squared > 0.0f && std::abs(squared - 1.0f) > 1e-5f) n /= std::sqrt(squared);
        }
    }

    static std::vector<glm::vec3> normalsOf(const std::vector<glm::vec3>& positions,
                                            const std::vector<std::uint32_t>& triangles) {
        // Sums start at zero, and each triangle adds its cross product to its three corners. The
        // longer products of large triangles weigh more, which gives the weighting by area.
        std::vector<glm::vec3> normals(positions.size(), glm::vec3(0.0f));
        for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
            const glm::vec3& a = positions[triangles[i]];
            const glm::vec3& b = positions[triangles[i + 1]];
            const glm::vec3& c = positions[triangles[i + 2]];
            // Clockwise fronts: (b - a) × (c - a) points out of the front, as long as the area.
            const glm::vec3 n = glm::cross(b - a, c - a);
            // A vertex shared by several triangles gets the sum of their normals and so looks
            // smooth; vertices the file keeps apart stay hard edges.
            for (std::size_t k = 0; k < 3; ++k) normals[triangles[i + k]] += n;
        }
        for (auto& n : normals) {
            const float length = glm::length(n);
            // A vertex that no triangle uses, or whose sum cancels out, gets straight up, so that
            // no NaN arises.
            n = length > 0.0f ? n / length : glm::vec3(0.0f, 1.0f, 0.0f);
        }
        return normals;
    }

    // Needs readSkins to have run, as the joint indices are checked against the skin's own list.
    // It fills one BoneWeight for each vertex, with joints and weights read four to a vertex.
    void readWeights(const tg::Primitive& primitive, int skin, const std::string& what,
                     std::size_t count, PrimitiveData& data) {
        auto joints = primitive.attributes.find("JOINTS_0");
        auto weights = primitive.attributes.find("WEIGHTS_0");
        if (joints == primitive.attributes.end() || weights == primitive.attributes.end())
            fail(what + " is drawn with a skin but has no JOINTS_0 and WEIGHTS_0");
        const std::vector<std::uint32_t> j = uints(joints->second, 4, what + "'s joints");
        const std::vector<float> w = floats(weights->second, 4, what + "'s weights");
        if (j.size() != count * 4 || w.size() != count * 4)
            fail(what + " has joints or weights for another number of vertices");
        const std::size_t jointCount = out_->skins[static_cast<std::size_t>(skin)].joints.size();
        data.weights.resize(count);
        for (std::size_t v = 0; v < count; ++v) {
            BoneWeight& bw = data.weights[v];
            float total = 0.0f;
            for (std::size_t k = 0; k < 4; ++k) {
                // Negative weights count as 0.
                const float weight = std::max(w[v * 4 + k], 0.0f);
                // A joint index without weight is neither checked nor stored, so whatever a file
                // keeps in unused places does not refuse the model.
                if (weight == 0.0f) continue;
                if (j[v * 4 + k] >= jointCount)
                    fail(what + " moves a vertex by the joint " + std::to_string(j[v * 4 + k]) +
                         ", past the skin's " + std::to_string(jointCount) + " joints");
                // The check above and the limit on joints per skin keep the index well inside 16
                // bits.
                bw.bones[static_cast<int>(k)] = static_cast<std::uint16_t>(j[v * 4 + k]);
                bw.weights[static_cast<int>(k)] = weight;
                total += weight;
            }
            // Makes the weights add up to 1: 2, 1, 1, 0 become 0.5, 0.25, 0.25, 0. A vertex with
            // no weight at all is left alone, as there is nothing to divide by.
            if (total > 0.0f) bw.weights /= total;
        }
    }

    // ---- materials and textures ----

    void readMaterials() {
        bool needsDefault = false;
        // Looks through the built meshes, so a primitive without a material in a mesh that is not
        // used does not bring the default in.
        for (const auto& list : meshMaterials_)
            for (int m : list) needsDefault = needsDefault || m < 0;
        UniqueNames names;
        // The materials keep the file's indices, which is why the default one can only go at the
        // end.
        for (std::size_t i = 0; i < model_.materials.size(); ++i)
            out_->materials.push_back(readMaterial(
                model_.materials[i], names.take(model_.materials[i].name, "Material", i)));
        if (needsDefault) {
            ModelMaterial fallback;
            // If the file has its own "Default", this one gets the number of materials as suffix,
            // for instance "Default_4".
            fallback.name = names.take("Default", "Material", model_.materials.size());
            const int index = static_cast<int>(out_->materials.size());
            out_->materials.push_back(std::move(fallback));
            // Changes the nodes' lists, which are what the template is built from.
            for (ModelNode& node : out_->nodes)
                for (int& m : node.materials)
                    if (m < 0) m = index;
        }
    }

    // Takes the name already made unique, so that messages about its textures name the material as
    // the engine will. Factors are copied as they are, and each texture index goes through
    // texture(), which may decode an image.
    ModelMaterial readMaterial(const tg::Material& source, std::string name) {
        ModelMaterial m;
        m.name = std::move(name);
        const auto& pbr = source.pbrMetallicRoughness;
        if (pbr.baseColorFactor.size() == 4)
            m.baseColor = {static_cast<float>(pbr.baseColorFactor[0]),
                           static_cast<float>(pbr.baseColorFactor[1]),
                           static_cast<float>(pbr.baseColorFactor[2]),
                           static_cast<float>(pbr.baseColorFactor[3])};
        m.baseTexture = texture(pbr.baseColorTexture.index, m.name);
        m.metallic = static_cast<float>(pbr.metallicFactor);
        m.roughness = static_cast<float>(pbr.roughnessFactor);
        m.metallicRoughnessTexture = texture(pbr.metallicRoughnessTexture.index, m.name);
        // Anything but these two, "OPAQUE" included, leaves the default mode.
        if (source.alphaMode == "MASK") {
            m.alphaMode = ModelAlphaMode::Mask;
        } else if (source.alphaMode == "BLEND") {
            m.alphaMode = ModelAlphaMode::Blend;
        }
        m.alphaCutoff = static_cast<float>(source.alphaCutoff);
        m.doubleSided = source.doubleSided;
        // Stays 1 unless the extension is there and holds a number. A factor of (1, 0.5, 0) with a
        // strength of 4 gives (4, 2, 0), so the result can go above 1.
        float strength = 1.0f;
        if (auto e = source.extensions.find("KHR_materials_emissive_strength");
            e != source.extensions.end() && e->second.Has("emissiveStrength") &&
            e->second.Get("emissiveStrength").IsNumber())
            strength = static_cast<float>(e->second.Get("emissiveStrength").GetNumberAsDouble());
        if (source.emissiveFactor.size() == 3)
            m.emissive = glm::vec3(static_cast<float>(source.emissiveFactor[0]),
                                   static_cast<float>(source.emissiveFactor[1]),
                                   static_cast<float>(source.emissiveFactor[2])) *
                         strength;
        m.emissiveTexture = texture(source.emissiveTexture.index, m.name);
        m.normalTexture = texture(source.normalTexture.index, m.name);
        m.normalScale = static_cast<float>(source.normalTexture.scale);
        m.occlusionTexture = texture(source.occlusionTexture.index, m.name);
        return m;
    }

    /// The ModelData texture of the glTF texture `index` (decoding its image the first time);
    /// -1 for none.
    int texture(int index, const std::string& material) {
        // No texture is not an error, and -1 is passed on to the material as it is.
        if (index < 0) return -1;
        if (static_cast<std::size_t>(index) >= model_.textures.size())
            fail("the material " + material + " names the texture " + std::to_string(index) +
                 ", which does not exist");
        const int source = model_.textures[static_cast<std::size_t>(index)].source;
        if (source < 0 || static_cast<std::size_t>(source) >= model_.images.size())
            fail("the texture " + std::to_string(index) + " has no image");
        // Counted by image, not by glTF texture: two textures that differ only in their sampler
        // share one engine texture.
        if (auto it = textureOfImage_.find(source); it != textureOfImage_.end()) return it->second;
        const tg::Image& image = model_.images[static_cast<std::size_t>(source)];
        const auto i = static_cast<std::size_t>(source);
        if (i >= imageBytes_.size() || imageBytes_[i].empty()) {
            // An image whose file could not be read does not have to stop tinygltf's load, so the
            // reader's failure may only come out here.
            if (!missing_.empty()) fail(missing_);
            fail("the image " + std::to_string(source) + " has no data");
        }
        std::string stem = image.name;
        // An unnamed image is called after its file, so "images/wood.png" gives "wood". Embedded
        // images have no file name and fall back to "Texture" and the index.
        if (stem.empty() && !image.uri.empty() && !image.uri.starts_with("data:")) {
            // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole name
            // is kept.
            stem = image.uri.substr(image.uri.find_last_of('/') + 1);
            stem = stem.substr(0, stem.rfind('.'));
        }
        const std::string name = textureNames_.take(stem, "Texture", i);
        auto decoded = Texture::decode(std::string(assetName_) + "#" + name, imageBytes_[i]);
        if (!decoded)
            fail("the image " + (stem.empty() ? std::to_string(source) : stem) +
                 " does not decode: " + decoded.error());
        // The index is the texture's place in the list once it is added on the next line; the map
        // then gives it to later materials.
        const int made = static_cast<int>(out_->textures.size());
        out_->textures.push_back(std::move(*decoded));
        textureOfImage_.emplace(source, made);
        return made;
    }

    // ---- animations ----

    void readAnimations() {
        // Clips come out in the file's order, one for each animation, also when none of its
        // channels leads to a curve.
        UniqueNames names;
        for (std::size_t a = 0; a < model_.animations.size(); ++a) {
            const tg::Animation& animation = model_.animations[a];
            const std::string name = names.take(animation.name, "Animation", a);
            auto clip = std::make_shared<AnimationClip>(name);
            const std::string what = "the animation " + name;
            for (std::size_t c = 0; c < animation.channels.size(); ++c)
                readChannel(animation, animation.channels[c], *clip,
                            what + " channel " + std::to_string(c));
            out_->clips.push_back(std::move(clip));
        }
    }

    // Turns one channel into three or four curves, one for each component. The data is checked in
    // full before an unreached target is passed over, so a faulty channel refuses the model even
    // where its curves would not be kept.
    void readChannel(const tg::Animation& animation, const tg::AnimationChannel& channel,
                     AnimationClip& clip, const std::string& what) {
        if (channel.target_node < 0 ||
            static_cast<std::size_t>(channel.target_node) >= model_.nodes.size())
            fail(what + " targets the node " + std::to_string(channel.target_node) +
                 ", which does not exist");
        const std::string& path = channel.target_path;
        int components = 0;
        if (path == "translation" || path == "scale") {
            components = 3;
        } else if (path == "rotation") {
            components = 4;
        } else if (path == "weights") {
            // Returns ahead of the sampler checks, so nothing of a morph target channel is looked
            // at beyond its target node.
            return;  // morph targets are not kept
        } else {
            fail(what + " animates \"" + path + "\", which glTF does not have");
        }
        if (channel.sampler < 0 ||
            static_cast<std::size_t>(channel.sampler) >= animation.samplers.size())
            fail(what + " names the sampler " + std::to_string(channel.sampler) +
                 ", which does not exist");
        const tg::AnimationSampler& sampler =
            animation.samplers[static_cast<std::size_t>(channel.sampler)];
        const std::string mode = sampler.interpolation.empty() ? "LINEAR" : sampler.interpolation;
        if (mode != "LINEAR" && mode != "STEP" && mode != "CUBICSPLINE")
            fail(what + " interpolates by " + mode + ", which glTF does not have");
        const bool cubic = mode == "CUBICSPLINE";
        const std::vector<float> times = floats(sampler.input, 1, what + "'s times");
        // Two equal times are refused too: the slopes below divide by the difference. As the times
        // rise, testing the first one is enough to rule out negative times.
        for (std::size_t k = 1; k < times.size(); ++k)
            if (!(times[k] > times[k - 1])) fail(what + "'s times are not increasing");
        if (!times.empty() && times.front() < 0.0f) fail(what + " has a key before time 0");
        std::vector<float> values = floats(sampler.output, components, what + "'s values");
        const auto n = static_cast<std::size_t>(components);
        // A cubic key has three entries: the tangent going in, the value and the tangent going
        // out. A rotation with 5 keys then needs 5 * 3 * 4 = 60 floats, against 20 for a linear
        // one.
        const std::size_t perKey = cubic ? 3 : 1;
        if (values.size() != times.size() * perKey * n)
            fail(what + " has " + std::to_string(values.size() / n) + " values for " +
                 std::to_string(times.size()) + " keys");
        // A node outside the scene has no path for a curve to name.
        if (!reached_[static_cast<std::size_t>(channel.target_node)] || times.empty()) return;

        // Into the engine's space, element by element (tangents are carried the same way).
        for (std::size_t e = 0; e < values.size() / n; ++e) {
            // `e` counts elements, not keys, so for cubic channels this covers the tangents as
            // well.
            float* v = &values[e * n];
            if (path == "translation") {
                v[0] = -v[0];
            } else if (path == "rotation") {
                // The same change of y and z as mirrored() makes for a quaternion, in glTF's order
                // x, y, z, w. Scale is left alone, as in readPlacement.
                v[1] = -v[1];
                v[2] = -v[2];
            }
        }
        if (path == "rotation" && !cubic) {
            // Keys on one side of the quaternion sphere, so that interpolating goes the short way.
            for (std::size_t k = 1; k < times.size(); ++k) {
                // q and -q are the same rotation, but between keys with a negative dot product the
                // components would go the long way round. Each key is compared with the one before
                // it, already turned if need be, so this has to run from front to back.
                float dot = 0.0f;
                for (std::size_t c = 0; c < 4; ++c)
                    dot += values[k * 4 + c] * values[(k - 1) * 4 + c];
                if (dot < 0.0f)
                    for (std::size_t c = 0; c < 4; ++c) values[k * 4 + c] = -values[k * 4 + c];
            }
        }
        static constexpr AnimatedProperty kTranslation[] = {
            AnimatedProperty::PositionX, AnimatedProperty::PositionY, AnimatedProperty::PositionZ};
        static constexpr AnimatedProperty kScale[] = {
            AnimatedProperty::ScaleX, AnimatedProperty::ScaleY, AnimatedProperty::ScaleZ};
        static constexpr AnimatedProperty kRotation[] = {
            AnimatedProperty::RotationQuatX, AnimatedProperty::RotationQuatY,
            AnimatedProperty::RotationQuatZ, AnimatedProperty::RotationQuatW};
        const AnimatedProperty* properties = path == "translation" ? kTranslation
                                             : path == "scale"     ? kScale
                                                                   : kRotation;
        const std::size_t keys = times.size();
        for (std::size_t c = 0; c < n; ++c) {
            std::vector<Keyframe> curve(keys);
            auto value = [&](std::size_t k, std::size_t slot) {
                // Finds component c of one entry of key k. In a cubic rotation, key 2, slot 1 and
                // component 3 lie at (2 * 3 + 1) * 4 + 3 = 31.
                return values[(k * perKey + slot) * n + c];
            };
            for (std::size_t k = 0; k < keys; ++k) {
                Keyframe& key = curve[k];
                key.time = times[k];
                if (cubic) {
                    // glTF's tangents are slopes per second, as the curve's are.
                    key.inTangent = value(k, 0);
                    key.value = value(k, 1);
                    key.outTangent = value(k, 2);
                } else {
                    key.value = value(k, 0);
                }
            }
            if (mode == "STEP") {
                // The marker goes on both tangents of each key, in place of a slope.
                for (Keyframe& key : curve) key.inTangent = key.outTangent = Keyframe::kStep;
            } else if (mode == "LINEAR") {
                // Equal slopes at both ends make the curve between two keys a straight line: from
                // 0 at time 1 to 4 at time 3 the slope is 2. The first key's inTangent and the
                // last key's outTangent have no neighbour and keep their defaults.
                for (std::size_t k = 0; k + 1 < keys; ++k) {
                    const float slope =
                        (curve[k + 1].value - curve[k].value) / (curve[k + 1].time - curve[k].time);
                    curve[k].outTangent = slope;
                    curve[k + 1].inTangent = slope;
                }
            }
            // The path is the one the node got in placeNode, and the template's objects are named
            // the same way, so the curve finds its object below the root.
            clip.addCurve(paths_[static_cast<std::size_t>(channel.target_node)], properties[c],
                          AnimationCurve(std::move(curve)));
        }
    }

    std::string_view assetName_;
    const ModelFileReader& reader_;
    tg::Model model_;
    std::unique_ptr<ModelData> out_;
    // Files read for tinygltf and not yet handed over, by tidied path.
    std::map<std::string, std::vector<unsigned char>> cache_;
    std::vector<std::string> files_;
    // The first file that could not be read, as a whole message; empty while there was none.
    std::string missing_;
    // Still encoded, by glTF image index.
    std::vector<std::string> imageBytes_;
    std::vector<int> parents_;
    std::vector<std::string> paths_;
    // True for the nodes below the chosen roots, the only ones that get meshes and curves.
    std::vector<bool> reached_;
    // By skin index, already mirrored.
    std::vector<std::vector<glm::mat4>> bindposes_;
    // By index in out_->meshes, one material for each submesh.
    std::vector<std::vector<int>> meshMaterials_;
    std::vector<std::string> meshPartNames_;
    UniqueNames meshNames_;
    // Lasts for the whole import, since textures are named one at a time as materials ask for
    // them.
    UniqueNames textureNames_;
    // From glTF image index to index in out_->textures.
    std::map<int, int> textureOfImage_;
};

}  // namespace

// The boundary for exceptions: whatever is wrong with the file comes out as null with a reason in
// `error`. On success `error` is not touched. What was built before a failure goes away with the
// importer, so no half-made model gets out.
std::unique_ptr<ModelData> importGltf(std::string_view assetName, std::string_view bytes,
                                      const ModelFileReader& readFile, std::string& error) {
    try {
        Importer importer(assetName, readFile);
        return importer.run(bytes);
    } catch (const ImportError& e) {
        error = e.message;
    } catch (const std::exception& e) {
        // tinygltf's JSON reader and the allocator are the only other throwers.
        error = std::string("not a valid glTF: ") + e.what();
    }
    return nullptr;
}

}  // namespace engine::detail

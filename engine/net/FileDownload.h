// Fetching addresses straight into files on an engine worker, one after the other, each file
// written whole or not at all.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/frame/AsyncOperation.h"
#include "engine/net/WebRequest.h"

namespace engine {

/// A list of GET requests whose bodies go into files: the addresses WebRequest takes (http,
/// https, file URLs and plain file paths, with the same size limit), fetched by one engine
/// worker. Addresses are fetched several at a time: at most Options::connectionsPerHost
/// connections to one server, each on a thread of its own that writes, and with Options::md5
/// hashes, the bodies it receives (libcurl's multi interface; over HTTP/2, a few streams on a
/// connection, where a TLS server offers it). Each body streams into an AtomicFileWriter beside
/// its destination, and a file is put in place whole once its body is complete and every file
/// before it in the list is done, so files appear, and results arrive, in list order whatever
/// order the bodies come in; no body is ever held in memory. Plain paths are read in their turn.
/// Before the first item the worker removes what interrupted writes left in the destinations'
/// folders. With Options::md5, each file's digest is taken as its bytes stream in (Result::md5).
///
/// Each item's result is posted to the main thread as soon as it and those before it are known,
/// and appears in phase Completions of a later frame, in order; the download is done once every
/// item has its result.
/// An empty body writes nothing (Result::Empty), nor does an HTTP error (Result::Failed, with
/// the platform's error text). Destroying the download stops it: the transfers running end
/// unfinished and no later file is put in place. Its connections close when it ends.
///
/// \code
///   engine::FileDownload files({{root + "/a.b", dir / "a.b"}, {root + "/c.b", dir / "c.b"}},
///                              {.durable = false});
///   files.send();
///   co_await files;   // or look at resultCount() once a frame
///   for (std::size_t i = 0; i < files.resultCount(); ++i) report(files.result(i));
/// \endcode
class FileDownload : public AsyncOperation {
public:
    /// One entry of the list.
    struct Item {
        /// Any address WebRequest takes.
        std::string url;
        /// The file the body is written to.
        std::filesystem::path destination;
    };
    /// How the whole list is fetched.
    struct Options {
        /// Flush each file to disk before it takes its name (see AtomicWriteOptions::durable).
        bool durable = true;
        int timeoutSeconds = 0;  ///< per item; 0: none
        /// A larger body fails its item (Result::Failed), as WebRequest::setMaxBodySize does.
        std::uint64_t maxBodySize = WebRequest::kDefaultMaxBodySize;
        /// Connections open at once to one server (at least 1): a few, as browsers keep, is
        /// where a list of small files stops getting faster.
        long connectionsPerHost = 4;
        /// Take each written file's MD5 digest as it streams in (Result::md5).
        bool md5 = false;
    };
    /// What became of one item.
    struct Result {
        /// The outcome (Failed until known).
        enum class Status {
            Written,      ///< the file is in place
            Empty,        ///< the answer had no body: nothing written
            Failed,       ///< the request failed: `error` is the platform's text
            WriteFailed,  ///< the body came but the file could not be written: `error` says why
        };
        /// The item's outcome, and for Failed and WriteFailed why (empty otherwise).
        /// @{
        Status status = Status::Failed;
        std::string error;
        /// @}
        std::uint64_t size = 0;  ///< bytes written
        /// With Options::md5, of a Written file: 32 upper-case hex digits.
        std::string md5;
    };

    /// Takes the list; nothing is fetched before send(). An empty list is done once sent.
    FileDownload(std::vector<Item> items, Options options);
    ~FileDownload() override;
    FileDownload(const FileDownload&) = delete;
    FileDownload& operator=(const FileDownload&) = delete;

    /// Hands the list to a worker. Main thread; an engine must exist. Later calls do nothing.
    void send();
    /// The number of items in the list.
    [[nodiscard]] std::size_t itemCount() const noexcept { return itemCount_; }
    /// How many results have arrived; they come in item order.
    [[nodiscard]] std::size_t resultCount() const noexcept { return results_.size(); }
    /// The result of item `index`; throws std::out_of_range when it has not arrived yet.
    [[nodiscard]] const Result& result(std::size_t index) const { return results_.at(index); }

    struct Shared;  // the list and the main-thread side, shared with the worker

private:
    void receive(Result result);

    std::shared_ptr<Shared> shared_;
    std::size_t itemCount_;
    std::vector<Result> results_;
};

}  // namespace engine

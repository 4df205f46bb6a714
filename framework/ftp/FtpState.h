// FtpState: what travels with one asynchronous upload of the FTP uploader.
#pragma once

#include <memory>

#include "engine/net/FtpRequest.h"
#include "tools/LFileInfo.h"

namespace lframe {

/// The request of one upload and the local file it sends, handed from one completion callback
/// of the upload to the next.
struct FtpState {
    std::shared_ptr<engine::FtpRequest> Request;
    LFileInfo File;
};

}  // namespace lframe

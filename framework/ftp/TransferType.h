// TransferType: the FTP representation type the socket client asks the server for.
#pragma once

namespace lframe {

/// Binary sends "TYPE I" (bytes as they are), ASCII sends "TYPE A" (the server may rewrite line
/// ends). The numbers are part of the contract.
enum class TransferType : int {
    Binary = 0,
    ASCII = 1,
};

}  // namespace lframe

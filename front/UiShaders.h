// The app's own UI shaders, registered with the engine before the first scene.
#pragma once

namespace front {

/// Registers the grey look that LFrameExtension::DoSetColorGrey gives graphics ("UI/Grey",
/// lframe::LFrameExtension::kGreyShaderName): the graphic's colours as their luminance, alpha
/// kept. Registering again replaces it.
///
/// \code
///   front::registerUiShaders();
///   lframe::LFrameExtension::DoSetColorGrey(lockedIcon, true, true);   // drawn grey
/// \endcode
void registerUiShaders();

}  // namespace front

#pragma once
/// The video network's client: videos and rewarded videos shown by placement name, with a result
/// callback. One per engine, as a service (`engine.service<platform::VideoNetwork>()`).
///
/// Limits: main thread only. Not yet connected: it reports no ad ready.

namespace platform {

/// How a video ended.
enum class ShowResult { Failed, Skipped, Finished };

class VideoNetwork {
public:
    /// An ad of the default placement is loaded and can be shown now.
    bool isReady() const;
};

} // namespace platform

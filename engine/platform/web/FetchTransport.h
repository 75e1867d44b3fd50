#pragma once
// The analytics uploads in the browser: fetch() for batches (answered in a later event of the page),
// navigator.sendBeacon() for what waits when the page goes. Cross-origin servers must allow the
// page's origin (CORS) for JSON POSTs.
#include <memory>

#include "engine/analytics/HttpTransport.h"

namespace engine::web {

std::shared_ptr<AsyncHttpTransport> MakeFetchTransport();

}  // namespace engine::web

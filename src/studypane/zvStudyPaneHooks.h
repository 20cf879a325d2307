#pragma once

} // namespace StudyPane

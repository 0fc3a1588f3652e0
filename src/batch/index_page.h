#pragma once

#include <filesystem>
#include <vector>

#include "batch/catalogue.h"

namespace tabulex {

// Writes the batch's page that lists every record with its status and a link to its own page
// (the `plot` word). Returns an empty string on success, otherwise what went wrong.
std::string write_index_page(const std::filesystem::path& path,
                             const std::vector<CatalogueRow>& rows);

}  // namespace tabulex

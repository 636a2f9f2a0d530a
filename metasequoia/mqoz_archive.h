// Metasequoia's compressed documents (.mqoz): a zip archive holding one document.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// How many times its archive's size a document may inflate to. Deflate shrinks by at most about
// 1032 to 1 and text documents far less; a stated size past this is taken as made to exhaust
// memory and refused before inflating.
constexpr std::uint64_t mqozInflateLimitPerArchiveByte = 1024;

// True when the bytes begin as a zip archive does.
bool looksLikeZipArchive(const char* data, std::size_t size);

// The one Metasequoia document (the entry whose name ends in ".mqo") of the archive, inflated into
// `document`. False, with the reason recorded as the last failure, when the archive is damaged,
// holds no document or more than one, is stored in a way not read (encrypted, ZIP64, another
// compression than deflate), or states a size past the limit above.
bool extractMqozDocument(const char* archive, std::size_t size, std::string& document);

/*
 * Moves a settings tree between clients and a text file. Saving lets the hooks and clients, in
 * registration order, fill a fresh root, renders it as text, then writes a temporary file and
 * renames it over the target. Loading unifies line ends, parses the text and hands the root
 * through the same chain. The first nonzero error stops the chain and is returned.
 */
#include "config/setting_mgr_interface.h"

#include "config/conf_key_factory.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>

namespace basic {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

std::string temporary_beside(const std::string& path) {
    std::random_device rd;
    // A random suffix below one million makes it unlikely that two saves to one path share a
    // temporary file.
    return path + ".tmp" + std::to_string(rd() % 1000000);
}

} // namespace

int SettingMgrInterface::save_settings(const std::string& path) {
    ConfKeyMulti root("Default");
    int error = 0;
    before_write(root, path, error);
    for (SettingClientInterface* client : clients_) {
        if (error != 0) break;
        error = client->write_settings(root);
    }
    if (error == 0) after_write(root, path, error);
    std::string text;
    if (error == 0) {
        try {
            // A nonzero result and an exception from the writer both give WriteTextFailed, and the
            // disk is left untouched.
            error = root.write_to_string(text) != 0 ? WriteTextFailed : 0;
        } catch (const std::exception&) {
            error = WriteTextFailed;
        }
    }
    if (error != 0) return error;

    const std::string temp = temporary_beside(path);
    {
        // Text mode: each line feed becomes the platform's line end.
        std::unique_ptr<std::FILE, FileCloser> f(std::fopen(temp.c_str(), "w"));
        if (!f) return CannotCreateFile;
        const bool written = std::fwrite(text.data(), 1, text.size(), f.get()) == text.size();
        // Released before closing so the deleter does not close it again; a failed close may leave
        // data unflushed, so it counts as a failed write.
        const bool closed = std::fclose(f.release()) == 0;
        if (!written || !closed) {
            std::remove(temp.c_str());
            return WriteFileFailed;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::remove(temp.c_str());
        return WriteFileFailed;
    }
    return 0;
}

int SettingMgrInterface::load_settings(const std::string& path) {
    std::unique_ptr<std::FILE, FileCloser> f(std::fopen(path.c_str(), "r"));
    if (!f) return CannotOpenFile;
    // Line by line, each line ending in one line feed; a CR LF written elsewhere counts as one.
    std::string text, line;
    int c = 0;
    while ((c = std::fgetc(f.get())) != EOF) {
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            text += line + '\n';
            line.clear();
        } else {
            line += static_cast<char>(c);
        }
    }
    if (std::ferror(f.get())) return ReadFailed;
    if (!line.empty()) {
        if (line.back() == '\r') line.pop_back();
        text += line + '\n';
    }

    int parse_error = 0;
    std::unique_ptr<ConfKeyInterface> key =
        ConfKeyFactory::shared().create_from_text(text, parse_error);
    // Tokens after the key (-1015) mean a damaged file too, though the reader returns the key.
    if (!key || parse_error != 0) return parse_error + ParseOffset;
    // Ownership moves to root only when the key is a ConfKeyMulti; otherwise key keeps it, and an
    // empty list is rebuilt as a root of the same name.
    std::unique_ptr<ConfKeyMulti> root(dynamic_cast<ConfKeyMulti*>(key.get()));
    if (root) {
        key.release();
    } else {
        // A key with children but none reads back as a key holding an empty list.
        const auto* data = dynamic_cast<const ConfKeyData*>(key.get());
        const auto* list = data != nullptr
                               ? dynamic_cast<const ConfKeyContentMulti*>(&data->use_content())
                               : nullptr;
        if (list == nullptr || list->get_nbr_items() != 0) return NoChildren;
        root = std::make_unique<ConfKeyMulti>(key->get_name());
    }
    int error = 0;
    check_root(*root, path, error);
    for (SettingClientInterface* client : clients_) {
        if (error != 0) break;
        error = client->read_settings(*root);
    }
    if (error == 0) after_read(*root, path, error);
    return error;
}

} // namespace basic

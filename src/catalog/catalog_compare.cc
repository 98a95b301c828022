#include "catalog/catalog_compare.h"

#include <chrono>
#include <filesystem>
#include <system_error>

#include "formats/data_writers.h"
#include "platform/volume_facts.h"
#include "text/messages.h"

namespace tabulon {
namespace {

bool IsFolder(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

std::chrono::system_clock::time_point TimeOf(std::int64_t ns) {
  return std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(
          std::chrono::nanoseconds(ns)));
}

}  // namespace

std::string DiffDataBytes(const Diff& diff, const std::string& catalog,
                          const std::string& root, bool json) {
  std::string out = json ? "["
                         : "change,catalog,folder,name,old size,new "
                           "size,old modified,new modified,old folder\r\n";
  bool first = true;
  for (const DiffEntry& entry : diff.entries) {
    const std::string folder = root + entry.folder;
    const std::string from =
        entry.change == DiffChange::kMoved ? root + entry.from_folder : "";
    std::string sizes[2];
    std::string times[2];
    const std::optional<CatalogFile>* files[2] = {&entry.old_file,
                                                  &entry.new_file};
    for (int side = 0; side < 2; ++side) {
      const std::optional<CatalogFile>& file = *files[side];
      if (file && file->size) {
        sizes[side] = std::to_string(*file->size);
        AppendDataTime(times[side], TimeOf(file->modified_ns));
      }
    }
    if (json) {
      out += first ? "\n  {" : ",\n  {";
      out += "\"change\": \"";
      out += DiffChangeName(entry.change);
      out += "\", ";
      AppendDataJsonText(out, "catalog", catalog);
      out += ", ";
      AppendDataJsonText(out, "folder", folder);
      out += ", ";
      AppendDataJsonText(out, "name", entry.name);
      const char* keys[] = {"old_size", "new_size", "old_modified",
                            "new_modified"};
      const std::string* values[] = {&sizes[0], &sizes[1], &times[0],
                                     &times[1]};
      for (int k = 0; k < 4; ++k) {
        out += ", \"";
        out += keys[k];
        out += "\": ";
        if (values[k]->empty()) {
          out += "null";
        } else if (k < 2) {
          out += *values[k];
        } else {
          out += "\"" + *values[k] + "\"";
        }
      }
      if (!from.empty()) {
        out += ", ";
        AppendDataJsonText(out, "old_folder", from);
      }
      out += '}';
    } else {
      out += DiffChangeName(entry.change);
      for (const std::string* field : {&catalog, &folder, &entry.name}) {
        out += ',';
        AppendDataCsvField(out, *field);
      }
      for (const std::string& field :
           {sizes[0], sizes[1], times[0], times[1]}) {
        out += ',' + field;
      }
      out += ',';
      AppendDataCsvField(out, from);
      out += "\r\n";
    }
    first = false;
  }
  if (json) out += first ? "]\n" : "\n]\n";
  return out;
}

std::string FindCatalogDisc(const CatalogInfo& info, std::string& how) {
  const VolumeFacts& volume = info.volume;
  const bool under_mount =
      !volume.mount_point.empty() && info.root.starts_with(volume.mount_point);
  if (!volume.uuid.empty() && under_mount) {
    const std::string mount = MountPointOfVolume(volume.uuid);
    const std::string root =
        mount.empty() ? ""
                      : mount + info.root.substr(volume.mount_point.size());
    if (!root.empty() && IsFolder(root)) {
      how = Fill(Tr("found by its file-system UUID %s"), {volume.uuid});
      return root;
    }
  }
  // At the place it was, unless another volume is there now: an empty
  // mount point would make an update of an empty catalog.
  if (IsFolder(info.root) &&
      (volume.uuid.empty() || ReadVolumeFacts(info.root).uuid == volume.uuid)) {
    how = volume.mount_point.empty()
              ? std::string(Tr("at its recorded place"))
              : Fill(Tr("at its recorded place, mount point %s"),
                     {volume.mount_point});
    return info.root;
  }
  return "";
}

std::string CatalogPlaceOnDrive(const CatalogInfo& info,
                                const std::string& drive) {
  if (info.root.starts_with(drive)) return info.root;
  const std::string& mount = info.volume.mount_point;
  if (!mount.empty() && info.root.starts_with(mount)) {
    return drive + info.root.substr(mount.size());
  }
  return drive;
}

std::optional<Diff> CompareCatalog(CatalogSession& session,
                                   const CatalogInfo& info,
                                   const CompareTarget& target, FileSystem& fs,
                                   AudioTagReader* audio, Progress& progress) {
  const Scan before = ReadCatalogScan(session, info);
  std::optional<Scan> after;
  if (!target.catalog.empty()) {
    const std::optional<CatalogInfo> other = session.Find(target.catalog);
    if (!other) {
      throw CatalogError(
          Fill(Tr("there is no catalog named '%s'"), {target.catalog}));
    }
    after = ReadCatalogScan(session, *other);
  } else {
    after = ScanFolders(fs, audio, target.folder, info.details, progress);
  }
  if (!after) return std::nullopt;
  return CompareScans(before, *after);
}

}  // namespace tabulon

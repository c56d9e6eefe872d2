// The numbered kinds the media features share: item kinds, media kinds, device slots and
// statuses, copy and sync modes, play modes.
#pragma once

namespace Tavrel {

// Kinds of media items; 21-31, 60-61, 80-81 and 100-101 are browser roots.
enum EMediaItemType {
    MEDIA_ITEM_NONE = 0,
    MEDIA_ITEM_AUDIO_SONG = 1,
    MEDIA_ITEM_AUDIO_ARTIST = 2,
    MEDIA_ITEM_AUDIO_ALBUM = 3,
    MEDIA_ITEM_AUDIO_GENRES = 4,
    MEDIA_ITEM_AUDIO_COMPOSER = 5,
    MEDIA_ITEM_AUDIO_YEAR = 6,
    MEDIA_ITEM_AUDIO_BOOK = 7,
    MEDIA_ITEM_AUDIO_PODCAST = 8,
    MEDIA_ITEM_AUDIO_PLAYLIST = 9,
    MEDIA_ITEM_AUDIO_FAVORITE = 10,
    MEDIA_ITEM_AUDIO_FOLDER = 11,
    MEDIA_ITEM_ROOT_AUDIO_ALL_SONG = 21,
    MEDIA_ITEM_ROOT_AUDIO_ARTIST = 22,
    MEDIA_ITEM_ROOT_AUDIO_ALBUM = 23,
    MEDIA_ITEM_ROOT_AUDIO_FAVORITE = 30,
    MEDIA_ITEM_ROOT_AUDIO_FOLDER = 31,
    MEDIA_ITEM_VIDEO_FILE = 50,
    MEDIA_ITEM_VIDEO_FOLDER = 51,
    MEDIA_ITEM_ROOT_VIDEO_ALL = 60,
    MEDIA_ITEM_ROOT_VIDEO_FOLDER = 61,
    MEDIA_ITEM_IMAGE_FILE = 70,
    MEDIA_ITEM_IMAGE_FOLDER = 71,
    MEDIA_ITEM_ROOT_IMAGE_ALL = 80,
    MEDIA_ITEM_ROOT_IMAGE_FOLDER = 81,
    MEDIA_ITEM_DISK_FILE = 90,
    MEDIA_ITEM_DISK_FOLDER = 91,
    MEDIA_ITEM_ROOT_DISK = 100,
    MEDIA_ITEM_ROOT_DISK_FOLDER = 101
};

enum EMediaType { MEDIA_TYPE_NONE = 0, MEDIA_TYPE_AUDIO = 1, MEDIA_TYPE_VIDEO = 2, MEDIA_TYPE_IMAGE = 3 };

// The twelve device slots; 3 is the disk browser's device.
enum EMediaDeviceType {
    MEDIA_DEVICE_NONE = 0,
    MEDIA_DEVICE_1 = 1,
    MEDIA_DEVICE_2 = 2,
    MEDIA_DEVICE_DISK = 3,
    MEDIA_DEVICE_4 = 4,
    MEDIA_DEVICE_5 = 5,
    MEDIA_DEVICE_10 = 10,
    MEDIA_DEVICE_11 = 11,
    MEDIA_DEVICE_12 = 12,
    MEDIA_DEVICE_13 = 13,
    MEDIA_DEVICE_20 = 20,
    MEDIA_DEVICE_21 = 21,
    MEDIA_DEVICE_22 = 22
};

// 2 and 5 reset the device's record when reported; 5 is a new device's status.
enum EMediaDeviceStatus {
    MEDIA_DEVICE_STATUS_0 = 0,
    MEDIA_DEVICE_STATUS_1 = 1,
    MEDIA_DEVICE_STATUS_2 = 2,
    MEDIA_DEVICE_STATUS_3 = 3,
    MEDIA_DEVICE_STATUS_4 = 4,
    MEDIA_DEVICE_STATUS_5 = 5
};

enum EFileCopySkipMode { FILE_COPY_SKIP = 0, FILE_COPY_OVERWRITE = 1, FILE_COPY_ASK = 2 };

enum ESyncToMediaMode { SYNC_FILES_DELETED = 0, SYNC_FILES_COPIED = 1 };

// 1 repeat the song, 2 the next song, 3 a random song.
enum EAudioPlayMode { AUDIO_PLAY_MODE_NONE = 0, AUDIO_PLAY_MODE_REPEAT = 1, AUDIO_PLAY_MODE_NEXT = 2, AUDIO_PLAY_MODE_RANDOM = 3 };

} // namespace Tavrel

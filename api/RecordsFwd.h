/*
 * Declares ahead the request (_Arg) and result (_Ret) record of each call, the shared records and
 * api_version, so a header can name them in signatures, pointers and references without including
 * the family headers. A record declared only here is incomplete: code that builds, copies or reads
 * one must include the header named beside its group. The api_version declaration is valid only
 * because it states its underlying type, which must stay int to match the definition. Each result
 * record shown in those headers keeps its request as a member named arg, so a callback sees what
 * it asked alongside the answer.
 */
#pragma once

// The request and result records of every call, and the shared records that Holvikapi's own
// declarations name, declared ahead. A file that fills a request or reads a result includes the
// family's record header named beside each group.

// Selects the path prefix of the versioned calls (api/ServerRecords.h).
enum api_version : int;
// server_group_info holds four of these (auth, edge, event, file); scheme starts at 2, so a record
// left unfilled reads as HTTPS.
struct server_info;

// Records that the static readers of Holvikapi fill.
struct extra_info;     // api/MessageRecords.h
struct room_info;      // api/MessageRecords.h
// get_storage_Ret keeps a QVector of these by value, which needs the complete type, so that header
// includes api/FileRecords.h rather than relying on this declaration.
struct folder_info;    // api/FileRecords.h

// Server discovery and base settings (api/ServerRecords.h)
struct get_server_Arg; struct get_server_Ret;
// Its result carries the edge server's version and the user-count limits for rooms, notes and feed
// groups; each count stays 0 until the answer fills it.
struct get_edge_base_Arg; struct get_edge_base_Ret;
// Its result carries the long-poll idle time and wait timeout, both 0 until the event server's
// answer fills them.
struct get_event_base_Arg; struct get_event_base_Ret;

// Access permission (api/PermissionRecords.h)
struct get_access_permission_Arg; struct get_access_permission_Ret;
struct get_internal_permission_check_Arg; struct get_internal_permission_check_Ret;

// Tokens (api/TokenRecords.h)
struct post_token_password_Arg; struct post_token_password_Ret;
struct post_token_otp_Arg; struct post_token_otp_Ret;
struct post_token_refresh_Arg; struct post_token_refresh_Ret;
struct post_token_sso_Arg; struct post_token_sso_Ret;
struct post_token_validation_Arg; struct post_token_validation_Ret;
struct get_token_Arg; struct get_token_Ret;
struct get_sso_token_Arg; struct get_sso_token_Ret;

// The event long poll and presence (api/EventRecords.h)
struct get_events_Arg; struct get_events_Ret;
struct put_events_Arg; struct put_events_Ret;
struct delete_events_Arg; struct delete_events_Ret;

// Messages and rooms (api/MessageRecords.h)
struct post_message_Arg; struct post_message_Ret;
struct get_message_Arg; struct get_message_Ret;
struct get_messages_Arg; struct get_messages_Ret;
struct get_messages_count_Arg; struct get_messages_count_Ret;
struct get_messages_status_Arg; struct get_messages_status_Ret;
struct delete_message_Arg; struct delete_message_Ret;
struct post_message_bot_init_Arg; struct post_message_bot_init_Ret;
struct get_message_search_Arg; struct get_message_search_Ret;
struct get_rooms_Arg; struct get_rooms_Ret;
struct get_room_Arg; struct get_room_Ret;
struct post_room_Arg; struct post_room_Ret;
struct post_room_join_Arg; struct post_room_join_Ret;
struct put_room_Arg; struct put_room_Ret;
struct delete_room_Arg; struct delete_room_Ret;

// Shared-file listings, relay, cloud storage, transfers and thumbnails (api/StorageRecords.h)
struct get_room_files_Arg; struct get_room_files_Ret;
struct get_room_files_search_Arg; struct get_room_files_search_Ret;
struct get_feedgroup_files_Arg; struct get_feedgroup_files_Ret;
struct get_feedgroup_files_search_Arg; struct get_feedgroup_files_search_Ret;
struct get_feed_files_Arg; struct get_feed_files_Ret;
// The relaykey its result returns is the only field that the get_relay_user and delete_relay
// requests add to common_Arg.
struct post_relay_Arg; struct post_relay_Ret;
struct get_relay_user_Arg; struct get_relay_user_Ret;
struct delete_relay_Arg; struct delete_relay_Ret;
struct get_storage_Arg; struct get_storage_Ret;
// Paged by limit and offset, its result gives a cnt beside the files, while owner and reload
// travel back untouched inside the kept arg.
struct get_storage_files_Arg; struct get_storage_files_Ret;
struct get_storage_stash_Arg; struct get_storage_stash_Ret;
struct get_search_storage_Arg; struct get_search_storage_Ret;
// Its result lists storage_saved_info records, which let the caller match its chosen files, kept
// unsent in arg.files, to the ids they received in the cloud.
struct post_storage_files_Arg; struct post_storage_files_Ret;
struct post_storage_folder_Arg; struct post_storage_folder_Ret;
struct delete_storage_Arg; struct delete_storage_Ret;
struct post_files_Arg; struct post_files_Ret;
// post_files_premium_Arg derives from post_files_Arg and adds no field, so both uploads are filled
// the same way; their result records differ only in the type of arg.
struct post_files_premium_Arg; struct post_files_premium_Ret;
struct get_file_Arg; struct get_file_Ret;
// Both thumbnail requests hold the view to refresh in a QPointer, which turns null if that view is
// destroyed before the answer arrives; the image bytes come back in data.
struct get_thumb_file_Arg; struct get_thumb_file_Ret;
struct get_thumb_profile_Arg; struct get_thumb_profile_Ret;

// Users, profiles, teams and the organisation (api/UserRecords.h, api/TeamRecords.h)
struct get_user_Arg; struct get_user_Ret;
struct put_user_Arg; struct put_user_Ret;
struct get_user_team_Arg; struct get_user_team_Ret;
struct put_user_team_Arg; struct put_user_team_Ret;
struct delete_user_team_Arg; struct delete_user_team_Ret;
struct get_internal_user_alternative_Arg; struct get_internal_user_alternative_Ret;
struct get_user_alert_Arg; struct get_user_alert_Ret;
struct put_user_alert_Arg; struct put_user_alert_Ret;
struct get_user_bookmark_Arg; struct get_user_bookmark_Ret;
struct put_user_bookmark_Arg; struct put_user_bookmark_Ret;
struct get_user_pcstatus_team_Arg; struct get_user_pcstatus_team_Ret;
struct put_user_pcstatus_Arg; struct put_user_pcstatus_Ret;
struct put_user_teams_userstatus_Arg; struct put_user_teams_userstatus_Ret;
struct get_teams_Arg; struct get_teams_Ret;
// TeamAllStream::Read fills this result: arg.version 1 selects the nested layout, where
// departments hold sub-departments and users and root users go to department 0 named after the
// team; any other value selects the flat layout, where each user's department name is looked up by
// its index.
struct get_team_all_Arg; struct get_team_all_Ret;
struct get_team_change_Arg; struct get_team_change_Ret;
struct get_status_usercount_Arg; struct get_status_usercount_Ret;
struct get_team_jobtitle_Arg; struct get_team_jobtitle_Ret;
struct get_team_position_Arg; struct get_team_position_Ret;
struct get_team_userstatus_Arg; struct get_team_userstatus_Ret;
struct get_tag_users_Arg; struct get_tag_users_Ret;
struct get_tag_team_users_Arg; struct get_tag_team_users_Ret;

// Posts, replies, likes (api/FeedCallRecords.h) and notes (api/NoteRecords.h)
struct get_feeds_Arg; struct get_feeds_Ret;
struct get_feed_Arg; struct get_feed_Ret;
struct post_feed_Arg; struct post_feed_Ret;
struct put_feed_Arg; struct put_feed_Ret;
struct delete_feed_Arg; struct delete_feed_Ret;
struct put_feed_watch_Arg; struct put_feed_watch_Ret;
struct get_feed_replies_Arg; struct get_feed_replies_Ret;
struct get_feed_replies_count_Arg; struct get_feed_replies_count_Ret;
struct get_feed_reply_Arg; struct get_feed_reply_Ret;
struct get_feed_reply_summary_Arg; struct get_feed_reply_summary_Ret;
struct post_feed_reply_Arg; struct post_feed_reply_Ret;
struct put_feed_reply_Arg; struct put_feed_reply_Ret;
struct delete_feed_reply_Arg; struct delete_feed_reply_Ret;
struct get_feed_likes_Arg; struct get_feed_likes_Ret;
struct get_feed_replylikes_Arg; struct get_feed_replylikes_Ret;
struct post_feed_like_Arg; struct post_feed_like_Ret;
struct delete_feed_like_Arg; struct delete_feed_like_Ret;
struct post_feed_likereply_Arg; struct post_feed_likereply_Ret;
struct delete_feed_likereply_Arg; struct delete_feed_likereply_Ret;
struct get_notes_Arg; struct get_notes_Ret;
struct get_note_Arg; struct get_note_Ret;
struct get_note_summary_Arg; struct get_note_summary_Ret;
struct get_note_search_Arg; struct get_note_search_Ret;
struct post_note_Arg; struct post_note_Ret;
struct delete_note_Arg; struct delete_note_Ret;
struct delete_batch_notes_Arg; struct delete_batch_notes_Ret;

// Feed groups (api/FeedGroupRecords.h), notifications (api/NotiRecords.h), post summaries, markup,
// search and tag candidates (api/FeedCallRecords.h), new-item counters (api/UserRecords.h)
struct get_feedgroups_Arg; struct get_feedgroups_Ret;
struct get_feedgroup_Arg; struct get_feedgroup_Ret;
struct post_feedgroup_Arg; struct post_feedgroup_Ret;
struct put_feedgroup_Arg; struct put_feedgroup_Ret;
struct post_feedgroup_join_Arg; struct post_feedgroup_join_Ret;
struct get_feedgroups_star_Arg; struct get_feedgroups_star_Ret;
struct put_feedgroups_star_Arg; struct put_feedgroups_star_Ret;
struct get_feedgroups_freeze_Arg; struct get_feedgroups_freeze_Ret;
struct get_feedgroup_base_Arg; struct get_feedgroup_base_Ret;
struct put_feedgroup_base_Arg; struct put_feedgroup_base_Ret;
struct get_feedgroup_autojoin_Arg; struct get_feedgroup_autojoin_Ret;
struct put_feedgroup_autojoin_Arg; struct put_feedgroup_autojoin_Ret;
struct put_feedgroup_admins_Arg; struct put_feedgroup_admins_Ret;
struct get_feedgroup_users_Arg; struct get_feedgroup_users_Ret;
struct delete_feedgroup_user_Arg; struct delete_feedgroup_user_Ret;
struct delete_feedgroup_user_prepare_Arg; struct delete_feedgroup_user_prepare_Ret;
struct get_inform_feeds_Arg; struct get_inform_feeds_Ret;
struct delete_inform_feeds_Arg; struct delete_inform_feeds_Ret;
struct put_inform_feed_reset_Arg; struct put_inform_feed_reset_Ret;
struct get_feed_summary_Arg; struct get_feed_summary_Ret;
struct get_feed_markup_Arg; struct get_feed_markup_Ret;
struct get_feed_search_Arg; struct get_feed_search_Ret;
struct get_tag_feeds_Arg; struct get_tag_feeds_Ret;
struct get_news_Arg; struct get_news_Ret;

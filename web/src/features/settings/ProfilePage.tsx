import { useRef, useState, type FormEvent } from 'react';
import type { BlockedUser } from '../../core/api/types';
import { useFriendsStore } from '../../core/friends/friendsStore';
import { formatLongDate, useTranslation } from '../../core/i18n';
import { useAuthStore } from '../../core/session/authStore';
import { Avatar } from '../../ui/Avatar';
import { Field } from '../../ui/Field';
import { Name, NamedSentence } from '../../ui/Name';
import { SettingSwitch } from './SettingSwitch';
import { SettingsSection } from './SettingsSection';
import {
  ABOUT_ME_MAX,
  AVATAR_TYPES,
  DISPLAY_NAME_MAX,
  NICKNAME_MAX,
  PRONOUNS_MAX,
  removeAvatar,
  saveNickname,
  saveProfile,
  setDirectMessagesFromNonFriends,
  unblockUser,
  uploadAvatar,
} from './settingsOperations';
import { useActiveServer, useOwnMember } from './useActiveServer';

export function ProfilePage() {
  return (
    <div className="settings-page">
      <AvatarCard />
      <ProfileForm />
      <NicknameForm />
      <DirectMessagesSwitch />
      <BlockedUsers />
    </div>
  );
}

function AvatarCard() {
  const { t } = useTranslation();
  const user = useAuthStore((s) => s.user);
  const input = useRef<HTMLInputElement>(null);
  const [busy, setBusy] = useState(false);
  const name = user?.displayName || user?.username || '';
  const run = async (work: () => Promise<void>) => {
    setBusy(true);
    try {
      await work();
    } finally {
      setBusy(false);
    }
  };
  return (
    <div className="settings-card settings-avatar-card">
      <Avatar name={name} url={user?.avatarUrl} size={64} />
      <div className="settings-avatar-names">
        <strong className="ellipsis">
          <Name>{name}</Name>
        </strong>
        {user?.username && (
          <span className="ellipsis">
            @<Name>{user.username}</Name>
          </span>
        )}
      </div>
      <div className="settings-actions">
        <input
          ref={input}
          type="file"
          accept={AVATAR_TYPES}
          hidden
          name="avatarFile"
          onChange={(event) => {
            const file = event.currentTarget.files?.[0];
            event.currentTarget.value = '';
            if (file) void run(() => uploadAvatar(file));
          }}
        />
        <button
          type="button"
          className="button button-primary"
          name="uploadAvatar"
          disabled={busy}
          onClick={() => input.current?.click()}
        >
          {t('settings.profile.uploadAvatar')}
        </button>
        <button
          type="button"
          className="button button-ghost"
          name="removeAvatar"
          disabled={busy || !user?.avatarUrl}
          onClick={() => void run(removeAvatar)}
        >
          {t('settings.profile.removeAvatar')}
        </button>
      </div>
    </div>
  );
}

function ProfileForm() {
  const { t } = useTranslation();
  const user = useAuthStore((s) => s.user);
  const [displayName, setDisplayName] = useState(user?.displayName ?? '');
  const [pronouns, setPronouns] = useState(user?.pronouns ?? '');
  const [aboutMe, setAboutMe] = useState(user?.aboutMe ?? '');
  const [saving, setSaving] = useState(false);

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (!displayName.trim() || saving) return;
    setSaving(true);
    try {
      await saveProfile({ displayName, pronouns, aboutMe });
    } finally {
      setSaving(false);
    }
  };

  return (
    <form className="settings-card settings-form" name="profile" onSubmit={(event) => void submit(event)}>
      <Field label={t('settings.profile.displayNameLabel')}>
        {(control) => (
          <input
            {...control}
            className="field-input"
            name="displayName"
            required
            maxLength={DISPLAY_NAME_MAX}
            value={displayName}
            onChange={(event) => setDisplayName(event.target.value)}
          />
        )}
      </Field>
      <Field label={t('settings.profile.pronounsLabel')}>
        {(control) => (
          <input
            {...control}
            className="field-input"
            name="pronouns"
            maxLength={PRONOUNS_MAX}
            placeholder={t('settings.profile.pronounsPlaceholder')}
            value={pronouns}
            onChange={(event) => setPronouns(event.target.value)}
          />
        )}
      </Field>
      <Field label={t('settings.profile.aboutMeLabel')} counter={`${aboutMe.length}/${ABOUT_ME_MAX}`}>
        {(control) => (
          <textarea
            {...control}
            className="field-input"
            name="aboutMe"
            rows={4}
            maxLength={ABOUT_ME_MAX}
            placeholder={t('settings.profile.aboutMePlaceholder')}
            value={aboutMe}
            onChange={(event) => setAboutMe(event.target.value)}
          />
        )}
      </Field>
      <div className="settings-actions">
        <button
          type="submit"
          className="button button-primary"
          name="saveProfile"
          disabled={saving || !displayName.trim()}
        >
          {saving ? t('settings.profile.saving') : t('settings.profile.save')}
        </button>
      </div>
    </form>
  );
}

function NicknameForm() {
  const server = useActiveServer();
  const member = useOwnMember(server?.id ?? null);
  if (!server || !member) return null;
  // A new server or an answer that changed the nickname starts the field again.
  return (
    <NicknameField
      key={`${server.id}:${member.nickname ?? ''}`}
      serverId={server.id}
      serverName={server.name}
      current={member.nickname ?? ''}
    />
  );
}

function NicknameField({ serverId, serverName, current }: { serverId: string; serverName: string; current: string }) {
  const { t } = useTranslation();
  const [value, setValue] = useState(current);
  const [saving, setSaving] = useState(false);
  const unchanged = value.trim() === current;
  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (unchanged || saving) return;
    setSaving(true);
    try {
      await saveNickname(serverId, value);
    } finally {
      setSaving(false);
    }
  };
  return (
    <form className="settings-card settings-form" name="nickname" onSubmit={(event) => void submit(event)}>
      <Field
        label={t('settings.profile.nicknameTitle')}
        hint={
          <NamedSentence
            names={{ server: serverName }}
            sentence={(names) => t('settings.profile.nicknameHint', names)}
          />
        }
      >
        {(control) => (
          <input
            {...control}
            className="field-input"
            name="nickname"
            maxLength={NICKNAME_MAX}
            placeholder={t('settings.profile.nicknamePlaceholder')}
            value={value}
            onChange={(event) => setValue(event.target.value)}
          />
        )}
      </Field>
      <div className="settings-actions">
        <button type="submit" className="button button-primary" name="saveNickname" disabled={saving || unchanged}>
          {saving ? t('settings.profile.saving') : t('settings.profile.nicknameSave')}
        </button>
      </div>
    </form>
  );
}

function DirectMessagesSwitch() {
  const { t } = useTranslation();
  const allowed = useAuthStore((s) => s.user?.allowDirectMessagesFromNonFriends ?? true);
  const [busy, setBusy] = useState(false);
  return (
    <div className="settings-card">
      <SettingSwitch
        title={t('settings.profile.directMessagesTitle')}
        subtitle={t('settings.profile.directMessagesSubtitle')}
        checked={allowed}
        busy={busy}
        onChange={(next) => {
          setBusy(true);
          void setDirectMessagesFromNonFriends(next).finally(() => setBusy(false));
        }}
      />
    </div>
  );
}

function BlockedUsers() {
  const { t } = useTranslation();
  const blocked = useFriendsStore((s) => s.blockedUsers);
  return (
    <div className="settings-card">
      <SettingsSection
        title={t('settings.profile.blockedTitle')}
        text={t('settings.profile.blockedSubtitle')}
        aside={<span className="settings-count">{t('common.peopleCount', { count: blocked.length })}</span>}
      >
        {blocked.length === 0 ? (
          <p className="settings-empty">{t('settings.profile.blockedEmpty')}</p>
        ) : (
          <ul className="settings-blocked-list">
            {blocked.map((entry) => (
              <BlockedRow key={entry.userId} entry={entry} />
            ))}
          </ul>
        )}
      </SettingsSection>
    </div>
  );
}

function BlockedRow({ entry }: { entry: BlockedUser }) {
  const { t } = useTranslation();
  const [busy, setBusy] = useState(false);
  const name = entry.displayName || entry.username;
  return (
    <li className="settings-blocked-row" data-user-id={entry.userId}>
      <Avatar name={name} url={entry.avatarUrl} size={36} />
      <div className="settings-blocked-names">
        <strong className="ellipsis">
          <Name>{name}</Name>
        </strong>
        <span className="ellipsis">
          @<Name>{entry.username}</Name>
        </span>
        <span className="settings-muted">
          {t('settings.profile.blockedAt', { date: formatLongDate(entry.blockedAt) })}
        </span>
      </div>
      <button
        type="button"
        className="button button-ghost"
        disabled={busy}
        onClick={() => {
          setBusy(true);
          void unblockUser(entry.userId).finally(() => setBusy(false));
        }}
      >
        {busy ? t('settings.profile.unblocking') : t('settings.profile.unblock')}
      </button>
    </li>
  );
}

import { useTranslation } from '../../../core/i18n';

// Name bar width and line widths of the five skeleton rows.
const SKELETON: Array<[number, string[]]> = [
  [58, ['82%', '46%']],
  [44, ['64%']],
  [72, ['91%', '73%', '38%']],
  [51, ['57%']],
  [66, ['88%', '42%']],
];

export function SkeletonRows() {
  return (
    <div className="message-skeleton" aria-hidden="true">
      {SKELETON.map(([nameWidth, lines], index) => (
        <div key={index} className="message-skeleton-row">
          <span className="message-skeleton-avatar" />
          <span className="message-skeleton-body">
            <span className="message-skeleton-name" style={{ width: nameWidth }} />
            {lines.map((width, line) => (
              <span key={line} className="message-skeleton-line" style={{ width }} />
            ))}
          </span>
        </div>
      ))}
    </div>
  );
}

export function EmptyChannel() {
  const { t } = useTranslation();
  return (
    <div className="message-empty">
      <span className="message-empty-mark" aria-hidden="true">
        #
      </span>
      <span className="modal-kicker">{t('chat.empty.kicker')}</span>
      <h2 className="message-empty-title">{t('chat.empty.title')}</h2>
      <p className="message-empty-body">{t('chat.empty.body')}</p>
    </div>
  );
}

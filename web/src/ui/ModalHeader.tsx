/** A dialog's kicker, title (the element that names it) and description. */
export function ModalHeader({
  titleId,
  kicker,
  title,
  description,
}: {
  titleId: string;
  kicker?: string;
  title: string;
  description?: string;
}) {
  return (
    <header className="modal-header">
      {kicker && <span className="modal-kicker">{kicker}</span>}
      <h2 id={titleId} className="modal-title">
        {title}
      </h2>
      {description && <p className="modal-description">{description}</p>}
    </header>
  );
}

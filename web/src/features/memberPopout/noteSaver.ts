export interface NoteSaverDeps {
  /** Sends the trimmed text; resolves to the text the service stored. */
  save(content: string): Promise<string | null>;
  onFailure(error: unknown): void;
}

/**
 * The private note of one person: saves one at a time (a second request waits for the running
 * one), skips a text equal to the last saved one, and keeps the user's text when a save fails.
 */
export class NoteSaver {
  private lastSaved = '';
  private queue: Promise<unknown> = Promise.resolve();

  constructor(private readonly deps: NoteSaverDeps) {}

  /** The text the service holds, as loaded. */
  setLoaded(content: string | null): void {
    this.lastSaved = content ?? '';
  }

  get saved(): string {
    return this.lastSaved;
  }

  /**
   * Resolves to the text to show afterwards: the stored one on success, null when nothing was sent
   * or the save failed (the draft stays as typed).
   */
  save(draft: string): Promise<string | null> {
    const run = this.queue.then(async () => {
      const content = draft.trim();
      if (content === this.lastSaved) return null;
      try {
        const stored = (await this.deps.save(content)) ?? '';
        this.lastSaved = stored;
        return stored;
      } catch (error) {
        this.deps.onFailure(error);
        return null;
      }
    });
    this.queue = run;
    return run;
  }
}

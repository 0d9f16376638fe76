import { bootstrap } from './bootstrap';

describe('bootstrap', () => {
  it('guards the page before mounting and survives a failing notification start', async () => {
    const order: string[] = [];
    const logged = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const doc = document.implementation.createHTMLDocument('page');
    const listen = vi.spyOn(doc, 'addEventListener');

    bootstrap(
      {
        startNotifications: async () => {
          order.push(`notifications (guards installed: ${listen.mock.calls.length})`);
          throw new Error('no service');
        },
        mount: () => order.push('mount'),
      },
      doc,
    );
    await vi.waitFor(() => expect(logged).toHaveBeenCalled());

    expect(order).toEqual(['notifications (guards installed: 2)', 'mount']);
    expect(logged).toHaveBeenCalledWith('[notifications] bootstrap failed', expect.any(Error));
    logged.mockRestore();
  });
});

// The agreements a new account accepts. Bumping a `version` makes registration ask for it again.
export const LEGAL_DOCUMENTS = [
  {
    slug: 'terms-of-service',
    version: '2025-01-15',
    title: 'Terms of Service',
    summary: 'The rules for using Korvath: your account, your content and what we may do to keep the service running.',
    eyebrow: 'Legal',
    updatedAt: '2025-01-15',
    requiredForRegistration: true,
    sections: [
      {
        title: 'Your account',
        paragraphs: ['You are responsible for what happens under your account. Keep your password to yourself.'],
        bullets: ['One person per account.', 'Usernames may not impersonate others.'],
      },
      {
        title: 'Your content',
        paragraphs: [
          'You keep the rights to what you post. You let us store and show it to the people you share it with.',
        ],
      },
    ],
  },
  {
    slug: 'privacy-policy',
    version: '2025-01-15',
    title: 'Privacy Policy',
    summary: 'What we store about you, why, and how long we keep it.',
    eyebrow: 'Legal',
    updatedAt: '2025-01-15',
    requiredForRegistration: true,
    sections: [
      {
        title: 'What we store',
        bullets: ['Your account details.', 'Messages you send.', 'The devices you are signed in on.'],
      },
      {
        title: 'How long',
        paragraphs: ['We keep your data while your account exists and delete it when you delete the account.'],
      },
    ],
  },
  {
    slug: 'community-guidelines',
    version: '2025-01-15',
    title: 'Community Guidelines',
    summary: 'How we expect members to treat each other.',
    eyebrow: 'Community',
    updatedAt: '2025-01-15',
    requiredForRegistration: false,
    sections: [{ title: 'Be kind', paragraphs: ['Treat others as you would like to be treated.'] }],
  },
];

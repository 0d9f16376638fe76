import type { ServerLayout } from './servers.js';

export interface ServerTemplate {
  code: string;
  name: string;
  description: string;
  layout: ServerLayout;
}

// The built-in starting points a new server can be made from.
const TEMPLATES: readonly ServerTemplate[] = [
  {
    code: 'gaming',
    name: 'Gaming',
    description: 'Looking-for-group, clips and voice rooms for play sessions.',
    layout: {
      categories: [
        {
          name: 'Information',
          channels: [
            { name: 'announcements', type: 'announcement' },
            { name: 'rules', type: 'text' },
          ],
        },
        {
          name: 'Chat',
          channels: [
            { name: 'general', type: 'text' },
            { name: 'looking-for-group', type: 'text', topic: 'Find people to play with.' },
            { name: 'clips', type: 'text' },
          ],
        },
        {
          name: 'Voice',
          channels: [
            { name: 'Lobby', type: 'voice' },
            { name: 'Squad', type: 'voice' },
          ],
        },
      ],
    },
  },
  {
    code: 'study',
    name: 'Study group',
    description: 'Notes, questions and quiet voice rooms for studying together.',
    layout: {
      categories: [
        { name: 'Information', channels: [{ name: 'announcements', type: 'announcement' }] },
        {
          name: 'Study',
          channels: [
            { name: 'general', type: 'text' },
            { name: 'questions', type: 'text', topic: 'Ask anything about the course.' },
            { name: 'resources', type: 'text' },
          ],
        },
        { name: 'Voice', channels: [{ name: 'Study room', type: 'voice' }] },
      ],
    },
  },
  {
    code: 'friends',
    name: 'Friends',
    description: 'A small place to hang out with your friends.',
    layout: {
      categories: [
        {
          name: 'Hangout',
          channels: [
            { name: 'general', type: 'text' },
            { name: 'memes', type: 'text' },
          ],
        },
        { name: 'Voice', channels: [{ name: 'Couch', type: 'voice' }] },
      ],
    },
  },
];

export const builtInTemplates = (): readonly ServerTemplate[] => TEMPLATES;

/** Only the built-in codes exist; anything else is simply not found. */
export const findTemplate = (code: string): ServerTemplate | undefined => TEMPLATES.find((t) => t.code === code);

export const templateRecord = (template: ServerTemplate) => ({
  code: template.code,
  name: template.name,
  description: template.description,
});
